// The schedule book panel on a fake clock, in a staged data folder; files are
// compared byte for byte.
#include "scheduler/common/appcontext.h"
#include "scheduler/schedule/daylistdelegate.h"
#include "scheduler/schedule/dayrows.h"
#include "scheduler/schedule/entrybox.h"
#include "scheduler/schedule/formkarenda.h"
#include "scheduler/schedule/schedulebook.h"
#include "shared/textfile.h"
#include "shared/ui/nocurrentframedelegate.h"
#include "shared/ui/notify.h"
#include "shared/ui/updowncontrol.h"
#include "tests/support/fakeclock.h"
#include "tests/support/stagedfolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <memory>

using namespace kirimo;
using kirimo::test::StagedFolder;

namespace {

QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += encodeCp932(l) + "\r\n";
    return out;
}

QStringList untouched(int days)
{
    QStringList rows;
    for (int d = 1; d <= days; ++d)
        rows << untouchedRow(d);
    return rows;
}

void typeText(QWidget *w, const QString &text);

// A main window with the schedule book, started on `date` as the program
// starts it.
struct Book {
    StagedFolder dir;
    test::FakeClock clock;
    AppContext ctx;
    QWidget window;
    std::unique_ptr<ScheduleBook> book;

    explicit Book(QDate date, const std::function<void(const StagedFolder &)> &prepare = {})
    {
        clock.set(QDateTime(date, QTime(12, 0)));
        ctx.programFolder = dir.path();
        ctx.dataFolder = dir.dataFolder();
        if (prepare)
            prepare(dir);
        book = std::make_unique<ScheduleBook>(&window, ctx);
        window.resize(400, 400);
        list()->setGeometry(0, 0, 150, 300);
        entry()->setGeometry(160, 0, 200, 60);
        memo()->setGeometry(160, 70, 200, 200);
        book->showCurrentMonth();
        book->loadMonth();
        book->selectToday();
    }
    template<class T>
    T *child(const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }
    QListWidget *list() { return child<QListWidget>("Listhiniti"); }
    QPlainTextEdit *entry() { return child<QPlainTextEdit>("Textsukejyuru"); }
    QPlainTextEdit *memo() { return child<QPlainTextEdit>("Textmemo"); }
    QString monthLabel() { return child<QLabel>("Labeltuki")->text(); }
    QString yearLabel() { return child<QLabel>("Labelnen")->text(); }
    UpDownControl *upDown() { return child<UpDownControl>("UpDowntuki"); }
    void up() { upDown()->upButton()->click(); }
    void down() { upDown()->downButton()->click(); }
    void selectDay(int day) { list()->setCurrentRow(day - 1); }
    void typeMemo(const QString &text)
    {
        memo()->setFocus();
        typeText(memo(), text);
    }
    QStringList rows()
    {
        QStringList r;
        for (int i = 0; i < list()->count(); ++i)
            r << list()->item(i)->text();
        return r;
    }
};

void sendText(QWidget *w, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Types `text` key by key, as a keyboard with an input method commits it
// (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        sendText(w, text.mid(i, n));
        i += n - 1;
    }
}

int calendarWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<Formkarenda *>(w) && !w->testAttribute(Qt::WA_WState_Hidden) && w->isVisible())
            ++n;
    return n;
}

} // namespace

class TestScheduleBook : public QObject
{
    Q_OBJECT
private slots:
    void startUpShowsToday();
    void commonFebruaryKeepsItsFileLine();
    void typingRebuildsTheRowAtOnce();
    void entryLimits_data();
    void entryLimits();
    void listFocusGoesToTheEntry();
    void switchMonthRollsOver_data();
    void switchMonthRollsOver();
    void editsSurviveAMonthSwitch();
    void pagingThroughMonthsWritesNoFile();
    void emptiedMemoDeletesOnlyItsFile_data();
    void emptiedMemoDeletesOnlyItsFile();
    void memoEndingInLineBreakRoundTrips();
    void startAndQuitSettles_data();
    void startAndQuitSettles();
    void longRowStaysWholeUntilTyped();
    void veryLongRowIsListedByItsBeginning();
    void longMemoIsWholeOnceEntered_data();
    void longMemoIsWholeOnceEntered();
    void fileCutShortAndExtraLines();
    void autosaveAfterTheLastKeystroke();
    void failedWritesAreToldAndKept();
    void calendarOneInstanceTodayViewingOnly();
    void calendarInJapaneseCustom();
    void keysFromTheBoxes();
    void wheelSwitchesTheMonth();
    void searchShowsTheDay();
    void dayMarksAreDrawnOnly();
    void weekdayColourReadsOnTheList_data();
    void weekdayColourReadsOnTheList();
    void calendarMarksDaysAndHolidays();
};

void TestScheduleBook::startUpShowsToday()
{
    Book b(QDate(2001, 5, 23), [](const StagedFolder &dir) {
        QStringList may = untouched(31);
        may[22] = "23日 歯医者";
        dir.writeData("2001年5月.dat", crlf(may));
        dir.writeData("2001年5月23日.dat", "10\x8e\x9e\r\n"); // "10時"
    });
    QCOMPARE(b.yearLabel(), QStringLiteral("2001年"));
    QCOMPARE(b.monthLabel(), QStringLiteral("5"));
    QCOMPARE(b.list()->count(), 31);
    QCOMPARE(b.list()->currentRow(), 22);
    QCOMPARE(b.book->shownDay(), 23);
    QCOMPARE(b.book->entryText(), QStringLiteral("歯医者"));
    QCOMPARE(b.memo()->toPlainText(), QStringLiteral("10時"));
    // Loading the month selected nothing: day 1 was never shown or rebuilt.
    QCOMPARE(b.list()->item(0)->text(), QStringLiteral("1日"));

    // A month seen for the first time gets no file until something is typed
    // into it.
    Book fresh(QDate(2001, 8, 31));
    QCOMPARE(fresh.list()->currentRow(), 30);
    // Selecting a row rebuilds it with the blank of an edited row.
    QCOMPARE(fresh.list()->item(30)->text(), QStringLiteral("31日 "));
    QVERIFY(fresh.book->shutDownSave());
    QVERIFY(!fresh.dir.hasData("2001年8月.dat"));
}

void TestScheduleBook::commonFebruaryKeepsItsFileLine()
{
    Book b(QDate(2001, 2, 28), [](const StagedFolder &dir) {
        QStringList feb = untouched(29);
        feb[28] = "29日 ないはずの日";
        dir.writeData("2001年2月.dat", crlf(feb));
    });
    QCOMPARE(b.list()->count(), 28);
    typeText(b.entry(), "x");
    QVERIFY(b.book->shutDownSave());
    QStringList feb = untouched(29);
    feb[27] = "28日 x";
    feb[28] = "29日 ないはずの日";
    QCOMPARE(b.dir.readData("2001年2月.dat"), crlf(feb));

    Book leap(QDate(2004, 2, 29));
    QCOMPARE(leap.list()->count(), 29);
    QCOMPARE(leap.list()->currentRow(), 28);
    typeText(leap.entry(), "x");
    QVERIFY(leap.book->shutDownSave());
    QStringList leapFeb = untouched(29);
    leapFeb[28] = "29日 x";
    QCOMPARE(leap.dir.readData("2004年2月.dat"), crlf(leapFeb));
}

void TestScheduleBook::typingRebuildsTheRowAtOnce()
{
    Book b(QDate(2001, 5, 7));
    typeText(b.entry(), "会議 3時");
    QCOMPARE(b.list()->item(6)->text(), QStringLiteral("7日 会議 3時"));
    QCOMPARE(b.book->dayRow(7), QStringLiteral("7日 会議 3時"));
    QTest::keyClick(b.entry(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b.entry(), Qt::Key_Backspace);
    QCOMPARE(b.list()->item(6)->text(), QStringLiteral("7日 "));
    // Nothing reaches the disk before a save.
    QVERIFY(!b.dir.hasData("2001年5月.dat"));
}

void TestScheduleBook::entryLimits_data()
{
    // clang-format off
    QTest::addColumn<QString>("before");   // typed first
    QTest::addColumn<QString>("action");   // "type", "paste", "enter", "compose", "key"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry");
    const QString a39 = QString(39, u'a');
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("41st character cannot be typed") << a39 + "b" << "type" << "c" << a39 + "b";
    QTest::newRow("typing replaces a selection") << a39 + "b" << "selectAllType" << "xy" << "xy";
    QTest::newRow("paste cut to the room left") << QString(36, u'a') << "paste" << "123456" << QString(36, u'a') + "1234";
    QTest::newRow("Enter refused") << "ab" << "enter" << "" << "ab";
    QTest::newRow("pasted line breaks become blanks") << "" << "paste" << "一\r\n二\n三" << "一 二 三";
    QTest::newRow("composed text cut too") << QString(38, u'a') << "compose" << "予定表" << QString(38, u'a') + "予定";
    QTest::newRow("a surrogate pair is one character") << a39 << "key" << emoji << a39 + emoji;
    QTest::newRow("no half of a pair at the end") << QString(40, u'a') << "key" << emoji << QString(40, u'a');
    // clang-format on
}

void TestScheduleBook::entryLimits()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, entry);
    Book b(QDate(2001, 5, 9));
    typeText(b.entry(), before);
    if (action == "type") {
        typeText(b.entry(), text);
    } else if (action == "selectAllType") {
        b.entry()->selectAll();
        typeText(b.entry(), text);
    } else if (action == "paste") {
        QApplication::clipboard()->setText(text);
        b.entry()->paste();
    } else if (action == "enter") {
        QTest::keyClick(b.entry(), Qt::Key_Return);
        QTest::keyClick(b.entry(), Qt::Key_Enter);
        QTest::keyClick(b.entry(), Qt::Key_Return, Qt::ShiftModifier);
    } else if (action == "compose") {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(b.entry(), &e);
    } else if (action == "key") {
        sendText(b.entry(), text);
    }
    QCOMPARE(b.entry()->toPlainText(), entry);
    QCOMPARE(b.list()->item(8)->text(), "9日 " + entry);
    QVERIFY(b.book->shutDownSave());
    const auto lines = readLines(b.dir.dataFolder() + "2001年5月.dat");
    QVERIFY(lines);
    QCOMPARE(lines->size(), 31);
    // The file holds what code page 932 can hold ("?" for the rest).
    QCOMPARE(lines->at(8), decodeCp932(encodeCp932("9日 " + entry)));
}

void TestScheduleBook::listFocusGoesToTheEntry()
{
    Book b(QDate(2001, 5, 9));
    b.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&b.window));
    b.memo()->setFocus();
    b.list()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(b.entry()->hasFocus());
    // Clicking a row selects its day and leaves the focus in the entry box.
    const QRect r = b.list()->visualItemRect(b.list()->item(2));
    QTest::mouseClick(b.list()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(b.book->shownDay(), 3);
    QVERIFY(b.entry()->hasFocus());
    typeText(QApplication::focusWidget(), "z");
    QCOMPARE(b.list()->item(2)->text(), QStringLiteral("3日 z"));
}

void TestScheduleBook::switchMonthRollsOver_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("steps"); // + up, - down
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::newRow("down from January") << QDate(2002, 1, 15) << -1 << 2001 << 12;
    QTest::newRow("up from December") << QDate(2001, 12, 15) << 1 << 2002 << 1;
    QTest::newRow("twelve up") << QDate(2001, 5, 15) << 12 << 2002 << 5;
    QTest::newRow("twelve down") << QDate(2001, 5, 15) << -12 << 2000 << 5;
    QTest::newRow("down then up") << QDate(2002, 1, 15) << 0 << 2002 << 1;
}

void TestScheduleBook::switchMonthRollsOver()
{
    QFETCH(QDate, start);
    QFETCH(int, steps);
    QFETCH(int, year);
    QFETCH(int, month);
    Book b(start, [&](const StagedFolder &dir) {
        QStringList rows = untouched(fileDayCount(month));
        rows[0] = QStringLiteral("1日 %1年%2月の一日").arg(year).arg(month);
        dir.writeData(monthFileName(year, month), crlf(rows));
    });
    if (steps == 0) {
        b.down();
        QCOMPARE(b.yearLabel(), QStringLiteral("2001年"));
        QCOMPARE(b.monthLabel(), QStringLiteral("12"));
        b.up();
    }
    for (int i = 0; i < qAbs(steps); ++i)
        steps > 0 ? b.up() : b.down();
    QCOMPARE(b.book->shownYear(), year);
    QCOMPARE(b.book->shownMonth(), month);
    QCOMPARE(b.yearLabel(), QStringLiteral("%1年").arg(year));
    QCOMPARE(b.monthLabel(), QString::number(month));
    QCOMPARE(b.list()->currentRow(), 0);
    QCOMPARE(b.book->shownDay(), 1);
    QCOMPARE(b.entry()->toPlainText(), QStringLiteral("%1年%2月の一日").arg(year).arg(month));
}

void TestScheduleBook::editsSurviveAMonthSwitch()
{
    Book b(QDate(2001, 5, 23), [](const StagedFolder &dir) {
        dir.writeData("2001年6月23日.dat", "june\r\n");
        dir.writeData("2001年6月1日.dat", "first of june\r\n");
    });
    typeText(b.entry(), "五月");
    b.typeMemo("memo of May");
    b.up();
    QStringList may = untouched(31);
    may[22] = "23日 五月";
    QCOMPARE(b.dir.readData("2001年5月.dat"), crlf(may));
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), QByteArray("memo of May\r\n"));
    QCOMPARE(b.dir.readData("2001年6月23日.dat"), QByteArray("june\r\n"));
    QCOMPARE(b.memo()->toPlainText(), QStringLiteral("first of june"));
    b.down();
    QCOMPARE(b.list()->item(22)->text(), QStringLiteral("23日 五月"));
    b.selectDay(23);
    QCOMPARE(b.entry()->toPlainText(), QStringLiteral("五月"));
    QCOMPARE(b.memo()->toPlainText(), QStringLiteral("memo of May"));
}

// Paging back 14 months and quitting leaves the data folder as it was, but
// for the one month typed into on the way.
void TestScheduleBook::pagingThroughMonthsWritesNoFile()
{
    Book b(QDate(2001, 5, 23));
    const QStringList before = QDir(b.dir.dataFolder()).entryList(QDir::Files);
    for (int i = 0; i < 14; ++i) {
        b.down();
        if (i == 2)
            typeText(b.entry(), "二月");
    }
    QCOMPARE(b.book->shownYear(), 2000);
    QCOMPARE(b.book->shownMonth(), 3);
    QVERIFY(b.book->shutDownSave());
    QStringList after = QDir(b.dir.dataFolder()).entryList(QDir::Files);
    QVERIFY(after.removeOne(QStringLiteral("2001年2月.dat")));
    QCOMPARE(after, before);
    QStringList feb = untouched(29);
    feb[0] = "1日 二月";
    QCOMPARE(b.dir.readData("2001年2月.dat"), crlf(feb));
}

void TestScheduleBook::emptiedMemoDeletesOnlyItsFile_data()
{
    QTest::addColumn<bool>("monthSwitch");
    QTest::newRow("day switch") << false;
    QTest::newRow("month switch") << true;
}

void TestScheduleBook::emptiedMemoDeletesOnlyItsFile()
{
    QFETCH(bool, monthSwitch);
    Book b(QDate(2001, 5, 23), [](const StagedFolder &dir) {
        dir.writeData("2001年5月23日.dat", "old\r\n");
        dir.writeData("2001年5月24日.dat", "next day\r\n");
        dir.writeData("2001年6月23日.dat", "june\r\n");
    });
    QCOMPARE(b.memo()->toPlainText(), QStringLiteral("old"));
    b.memo()->selectAll();
    QTest::keyClick(b.memo(), Qt::Key_Delete);
    if (monthSwitch)
        b.up();
    else
        b.selectDay(24);
    QVERIFY(!b.dir.hasData("2001年5月23日.dat"));
    QCOMPARE(b.dir.readData("2001年5月24日.dat"), QByteArray("next day\r\n"));
    QCOMPARE(b.dir.readData("2001年6月23日.dat"), QByteArray("june\r\n"));
    if (monthSwitch)
        b.down();
    b.selectDay(23);
    QCOMPARE(b.memo()->toPlainText(), QString());
}

void TestScheduleBook::memoEndingInLineBreakRoundTrips()
{
    Book b(QDate(2001, 5, 23));
    b.typeMemo("一行目");
    QTest::keyClick(b.memo(), Qt::Key_Return);
    typeText(b.memo(), "二行目");
    QTest::keyClick(b.memo(), Qt::Key_Return);
    b.selectDay(1);
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), crlf({"一行目", "二行目", ""}));
    b.selectDay(23);
    QCOMPARE(b.memo()->toPlainText(), QStringLiteral("一行目\n二行目\n"));
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), crlf({"一行目", "二行目", ""}));
}

void TestScheduleBook::startAndQuitSettles_data()
{
    QTest::addColumn<QByteArray>("row");      // today's line of the month file, without CR LF
    QTest::addColumn<QByteArray>("memo");     // today's memo file
    QTest::addColumn<QByteArray>("savedRow"); // the line once the day and memo were edited
    QTest::addColumn<QByteArray>("savedMemo");
    const QByteArray day = "23\x93\xfa ";
    QTest::newRow("lone CR in the entry") << day + "a\rb" << QByteArray("m\r\n") << day + "a\rb" << QByteArray("m\r\n");
    QTest::newRow("lone CR inside a memo line")
        << day + "x" << QByteArray("a\rb\r\nc\r\r\n") << day + "x" << QByteArray("a\rb\r\nc\r\r\n");
    QTest::newRow("raw lead byte before a line end")
        << day + "x\x81" << QByteArray("memo\x81\r\n") << day + "x\x81" << QByteArray("memo\x81\r\n");
    QTest::newRow("raw lead byte before a rewritten neighbour")
        << day + "\xEE\xEE\x77" << QByteArray("\x81\xEE\xE1\r\n") << day + "?\xFB\x94" << QByteArray("?\xFC\x40\r\n");
}

// Starting and quitting without typing writes nothing: the files keep their
// bytes. The first edit may settle a raw byte; after that nothing changes.
void TestScheduleBook::startAndQuitSettles()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, memo);
    QFETCH(QByteArray, savedRow);
    QFETCH(QByteArray, savedMemo);
    auto month = [](const QByteArray &line23, const QByteArray &line1 = "1\x93\xfa") {
        QByteArray bytes = line1 + "\r\n";
        for (int d = 2; d <= 31; ++d)
            bytes += (d == 23 ? line23 : encodeCp932(untouchedRow(d))) + "\r\n";
        return bytes;
    };
    QByteArray monthBytes = month(row);
    QByteArray memoBytes = memo;
    auto start = [&] {
        return std::make_unique<Book>(QDate(2001, 5, 23), [&](const StagedFolder &dir) {
            dir.writeData("2001年5月.dat", monthBytes);
            dir.writeData("2001年5月23日.dat", memoBytes);
        });
    };
    {
        auto b = start();
        QVERIFY(b->book->shutDownSave());
        QCOMPARE(b->dir.readData("2001年5月.dat").toHex(' '), monthBytes.toHex(' '));
        QCOMPARE(b->dir.readData("2001年5月23日.dat").toHex(' '), memoBytes.toHex(' '));
    }
    {
        // An edit of the memo that leaves its text as it was, and a look at
        // day 1 (which rebuilds its row): both files are written.
        auto b = start();
        b->typeMemo("z");
        QTest::keyClick(b->memo(), Qt::Key_Backspace);
        b->selectDay(1);
        QVERIFY(b->book->shutDownSave());
        monthBytes = b->dir.readData("2001年5月.dat");
        memoBytes = b->dir.readData("2001年5月23日.dat");
        QCOMPARE(monthBytes.toHex(' '), month(savedRow, "1\x93\xfa ").toHex(' '));
        QCOMPARE(memoBytes.toHex(' '), savedMemo.toHex(' '));
    }
    for (int again = 0; again < 2; ++again) {
        auto b = start();
        b->typeMemo("z");
        QTest::keyClick(b->memo(), Qt::Key_Backspace);
        b->selectDay(1);
        QVERIFY(b->book->shutDownSave());
        QCOMPARE(b->dir.readData("2001年5月.dat").toHex(' '), monthBytes.toHex(' '));
        QCOMPARE(b->dir.readData("2001年5月23日.dat").toHex(' '), memoBytes.toHex(' '));
    }
}

// A row longer than the box shows stays whole until its entry is typed into;
// the box then holds what it shows.
void TestScheduleBook::longRowStaysWholeUntilTyped()
{
    const QString longEntry = QString(30, u'予') + QString(30, u'定');
    QStringList may = untouched(31);
    may[22] = "23日 " + longEntry;
    may[2] = "3日 " + longEntry;
    Book b(QDate(2001, 5, 23), [&](const StagedFolder &dir) { dir.writeData("2001年5月.dat", crlf(may)); });
    QCOMPARE(b.entry()->toPlainText(), longEntry.left(40));
    QCOMPARE(b.list()->item(22)->text(), may[22]);
    b.selectDay(3);
    b.selectDay(23);
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月.dat"), crlf(may));

    QTest::keyClick(b.entry(), Qt::Key_End);
    QTest::keyClick(b.entry(), Qt::Key_Backspace);
    QVERIFY(b.book->shutDownSave());
    may[22] = "23日 " + longEntry.left(39);
    QCOMPARE(b.dir.readData("2001年5月.dat"), crlf(may));
}

// A row far longer than a list row shows (a capped month file's) is listed by
// its beginning also while its day is shown, and stays whole in the file.
void TestScheduleBook::veryLongRowIsListedByItsBeginning()
{
    QStringList may = untouched(31);
    may[22] = "23日 " + QString(100000, u'x');
    may[2] = "3日 会議";
    Book b(QDate(2001, 5, 23), [&](const StagedFolder &dir) { dir.writeData("2001年5月.dat", crlf(may)); });
    for (int day : {23, 3, 23}) {
        b.selectDay(day);
        const QString listed = b.list()->item(22)->text();
        QVERIFY2(listed.size() > kLongestToolTip && listed.size() <= kLongestToolTip + 2,
                 qPrintable(QString::number(listed.size())));
        QVERIFY(may[22].startsWith(listed));
    }
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月.dat"), crlf(may));
}

void TestScheduleBook::longMemoIsWholeOnceEntered_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<char>("letter");
    QTest::newRow("file read whole") << 3 << 'x';
    // Twice the bytes of a long memo's characters: only its beginning is read.
    QTest::newRow("file's beginning read") << 5 << 'y';
}

// A long memo shows its beginning, read-only, until the box is entered; it
// is written back only once edited, then exactly.
void TestScheduleBook::longMemoIsWholeOnceEntered()
{
    QFETCH(int, lines);
    QFETCH(char, letter);
    auto memoFile = [lines](char c) {
        QByteArray bytes;
        for (int i = 0; i < lines; ++i)
            bytes += QByteArray(40000, c) + "\x82\xa0" + QByteArray(i, ' ') + "\r\n"; // "あ"
        return bytes + "\r\n";
    };
    const QByteArray bytes = memoFile(letter);
    const QString text = decodeCp932(bytes.chopped(2)).replace("\r\n", "\n");
    Book b(QDate(2001, 5, 23), [&](const StagedFolder &dir) { dir.writeData("2001年5月23日.dat", bytes); });
    QVERIFY(b.book->isMemoHeld());
    QVERIFY(b.memo()->isReadOnly());
    QCOMPARE(b.memo()->toPlainText(), text.left(4096));
    typeText(b.memo(), "lost");
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), bytes);

    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(b.memo(), &in);
    QVERIFY(!b.book->isMemoHeld());
    QVERIFY(!b.memo()->isReadOnly());
    QCOMPARE(b.memo()->toPlainText(), text);
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), bytes);
    QTest::keyClick(b.memo(), Qt::Key_End, Qt::ControlModifier);
    b.typeMemo("末");
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), bytes.chopped(2) + "\x96\x96\r\n");

    // Held again when the day is shown again.
    b.selectDay(1);
    QVERIFY(!b.book->isMemoHeld());
    QVERIFY(!b.memo()->isReadOnly());
    b.selectDay(23);
    QVERIFY(b.book->isMemoHeld());
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), bytes.chopped(2) + "\x96\x96\r\n");

    // Changed by another program while held: held again, and entered, the
    // new text (not the one first read).
    const QByteArray other = memoFile('z');
    b.dir.writeData("2001年5月23日.dat", other);
    b.book->reloadMemo();
    QVERIFY(b.book->isMemoHeld());
    const QString otherText = decodeCp932(other.chopped(2)).replace("\r\n", "\n");
    QCOMPARE(b.memo()->toPlainText(), otherText.left(4096));
    QApplication::sendEvent(b.memo(), &in);
    QCOMPARE(b.memo()->toPlainText(), otherText);
}

void TestScheduleBook::fileCutShortAndExtraLines()
{
    Book b(QDate(2001, 4, 2), [](const StagedFolder &dir) {
        dir.writeData("2001年4月.dat", crlf({"1日 a", "2日 b", "3日 c"}));
        QStringList may = untouched(31);
        may += QStringList{"追記その1", "", "追記その3"};
        dir.writeData("2001年5月.dat", crlf(may));
    });
    QStringList april = untouched(30);
    april[0] = "1日 a";
    april[1] = "2日 b";
    april[2] = "3日 c";
    QStringList shown = april;
    shown[1] = "2日 b"; // the selected row, rebuilt with the same entry
    QCOMPARE(b.rows(), shown);
    b.up();
    QCOMPARE(b.dir.readData("2001年4月.dat"), crlf(april));
    QCOMPARE(b.list()->count(), 31);
    typeText(b.entry(), "五月一日");
    QVERIFY(b.book->shutDownSave());
    QStringList may = untouched(31);
    may[0] = "1日 五月一日";
    may += QStringList{"追記その1", "", "追記その3"};
    QCOMPARE(b.dir.readData("2001年5月.dat"), crlf(may));
}

void TestScheduleBook::autosaveAfterTheLastKeystroke()
{
    Book b(QDate(2001, 5, 23));
    b.book->setAutosaveDelay(50);
    typeText(b.entry(), "自動");
    b.typeMemo("memo");
    QStringList may = untouched(31);
    may[22] = "23日 自動";
    QTRY_COMPARE(b.dir.readData("2001年5月.dat"), crlf(may));
    QTRY_COMPARE(b.dir.readData("2001年5月23日.dat"), QByteArray("memo\r\n"));

    // Only keystrokes start the timer: selecting a day writes no month file.
    b.dir.removeData("2001年5月.dat");
    b.selectDay(3);
    QTest::qWait(200);
    QVERIFY(!b.dir.hasData("2001年5月.dat"));
}

void TestScheduleBook::failedWritesAreToldAndKept()
{
    QStringList told;
    setNotifySink([&told](const QString &m) { told << m; });
    Book b(QDate(2001, 5, 23), [](const StagedFolder &dir) { dir.writeData("2001年5月.dat", crlf(untouched(31))); });
    // Folders where the files should be: no replacement can be renamed onto them.
    QVERIFY(QDir().mkpath(b.dir.dataFolder() + "2001年5月.dat.blocked"));
    QVERIFY(QFile::rename(b.dir.dataFolder() + "2001年5月.dat", b.dir.dataFolder() + "2001年5月.dat.old"));
    QVERIFY(QDir().rename(b.dir.dataFolder() + "2001年5月.dat.blocked", b.dir.dataFolder() + "2001年5月.dat"));
    QVERIFY(QDir().mkpath(b.dir.dataFolder() + "2001年5月23日.dat/x"));

    typeText(b.entry(), "残る");
    b.typeMemo("memo");
    QVERIFY(!b.book->shutDownSave());
    QCOMPARE(told.size(), 2);
    // Memory is kept: leaving the day and coming back shows what was typed.
    b.selectDay(1);
    b.selectDay(23);
    QCOMPARE(b.memo()->toPlainText(), QStringLiteral("memo"));
    QCOMPARE(b.list()->item(22)->text(), QStringLiteral("23日 残る"));

    // Once the disk takes writes again, the next save writes both.
    QVERIFY(QDir(b.dir.dataFolder() + "2001年5月.dat").removeRecursively());
    QVERIFY(QDir(b.dir.dataFolder() + "2001年5月23日.dat").removeRecursively());
    told.clear();
    QVERIFY(b.book->shutDownSave());
    QVERIFY(told.isEmpty());
    QStringList may = untouched(31);
    may[0] = "1日 ";
    may[22] = "23日 残る";
    QCOMPARE(b.dir.readData("2001年5月.dat"), crlf(may));
    QCOMPARE(b.dir.readData("2001年5月23日.dat"), QByteArray("memo\r\n"));
    setNotifySink(nullptr);
}

void TestScheduleBook::calendarOneInstanceTodayViewingOnly()
{
    Book b(QDate(2001, 5, 23));
    b.ctx.skin.skinS[BackgroundColour] = "255";               // red
    b.ctx.skin.skinS[TextColour] = QString::number(0xFF0000); // blue
    b.up();                                                   // shows June; the calendar still opens on today
    QTest::mouseClick(b.child<QLabel>("Labeltuki"), Qt::LeftButton);
    QCOMPARE(calendarWindows(), 1);
    Formkarenda *cal = b.book->calendar();
    QVERIFY(cal);
    QCOMPARE(cal->windowTitle(), QStringLiteral("カレンダー"));
    auto *view = cal->findChild<QCalendarWidget *>("MonthView1");
    QCOMPARE(view->selectedDate(), QDate(2001, 5, 23));

    // Opening again only brings it up; picking a date changes nothing.
    view->setSelectedDate(QDate(2001, 7, 4));
    QTest::mouseDClick(b.list()->viewport(), Qt::LeftButton, {}, b.list()->visualItemRect(b.list()->item(4)).center());
    QCOMPARE(calendarWindows(), 1);
    QCOMPARE(b.book->calendar(), cal);
    QCOMPARE(view->selectedDate(), QDate(2001, 7, 4));
    QCOMPARE(b.book->shownMonth(), 6);

    auto *close = cal->findChild<QPushButton *>("Check1");
    QCOMPARE(cal->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(close->palette().color(QPalette::Button), QColor(255, 0, 0));
    QCOMPARE(close->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    close->click();
    QVERIFY(!close->isChecked());
    QTRY_VERIFY(!b.book->calendar());
    b.book->openCalendar();
    QCOMPARE(b.book->calendar()->findChild<QCalendarWidget *>("MonthView1")->selectedDate(), QDate(2001, 5, 23));
    b.book->closeCalendar();
    QVERIFY(!b.book->calendar());
}

void TestScheduleBook::calendarInJapaneseCustom()
{
    Book b(QDate(2026, 12, 20));
    b.book->openCalendar();
    Formkarenda *cal = b.book->calendar();
    QVERIFY(cal);
    cal->show();
    auto *view = cal->findChild<QCalendarWidget *>("MonthView1");
    // The header reads "2026年12月": the year, with 年, before the month.
    auto *year = view->findChild<QToolButton *>("qt_calendar_yearbutton");
    auto *month = view->findChild<QToolButton *>("qt_calendar_monthbutton");
    QVERIFY(year && month);
    QTRY_VERIFY(year->isVisible() && month->isVisible());
    QCOMPARE(year->text(), QStringLiteral("2026年"));
    QCOMPARE(month->text(), QStringLiteral("12月"));
    QVERIFY(year->geometry().right() < month->geometry().left());
    // Still so after going to the next month, into the next year.
    view->showNextMonth();
    QCOMPARE(year->text(), QStringLiteral("2027年"));
    QCOMPARE(month->text(), QStringLiteral("1月"));
    // Sundays red, Saturdays blue, weekdays plain; today marked.
    QCOMPARE(view->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(200, 0, 0));
    QCOMPARE(view->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(0, 70, 200));
    QCOMPARE(view->weekdayTextFormat(Qt::Wednesday).foreground().color(), view->palette().color(QPalette::Text));
    const QTextCharFormat today = view->dateTextFormat(QDate(2026, 12, 20));
    QCOMPARE(today.fontWeight(), int(QFont::Bold));
    QVERIFY(today.background().style() != Qt::NoBrush);
    QVERIFY(view->dateTextFormat(QDate(2026, 12, 21)).background().style() == Qt::NoBrush);
    b.book->closeCalendar();
}

void TestScheduleBook::wheelSwitchesTheMonth()
{
    Book b(QDate(2001, 5, 9));
    b.window.show();
    auto wheel = [](QWidget *w, int notches) {
        const QPoint at(3, 3);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    // Away from the user over the month number: the next month.
    wheel(b.child<QLabel>("Labeltuki"), 1);
    QCOMPARE(b.book->shownMonth(), 6);
    QCOMPARE(b.monthLabel(), QStringLiteral("6"));
    QCOMPARE(b.list()->count(), 30);
    // Back over the control, two notches: April.
    wheel(b.upDown(), -2);
    QCOMPARE(b.book->shownMonth(), 4);
    QCOMPARE(b.monthLabel(), QStringLiteral("4"));
}

// The boxes keep the focus; the day, the month and today come by keys, and
// Esc closes the calendar.
void TestScheduleBook::keysFromTheBoxes()
{
    Book b(QDate(2001, 5, 23));
    QTest::keyClick(b.entry(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(b.book->shownDay(), 24);
    QTest::keyClick(b.memo(), Qt::Key_PageUp);
    QCOMPARE(b.book->shownDay(), 17);
    // A year away, month by month, then home in one key.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(b.entry(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(b.yearLabel(), QStringLiteral("2000年"));
    QCOMPARE(b.monthLabel(), QStringLiteral("5"));
    QCOMPARE(b.book->shownDay(), 1);
    QTest::keyClick(b.entry(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(b.monthLabel(), QStringLiteral("6"));
    QTest::keyClick(b.entry(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(b.yearLabel(), QStringLiteral("2001年"));
    QCOMPARE(b.monthLabel(), QStringLiteral("5"));
    QCOMPARE(b.book->shownDay(), 23);
    QCOMPARE(b.list()->currentRow(), 22);
    // Plain Up stays in the box (its caret), the day does not move.
    QTest::keyClick(b.entry(), Qt::Key_Up);
    QCOMPARE(b.book->shownDay(), 23);

    b.book->openCalendar();
    QVERIFY(b.book->calendar());
    QTest::keyClick(b.book->calendar()->findChild<QCalendarWidget *>("MonthView1"), Qt::Key_Escape);
    QTRY_VERIFY(!b.book->calendar());
}

// Ctrl+F from the boxes: the search finds what was typed and not yet
// written, and a day of another month chosen there is shown, the month
// before it saved.
void TestScheduleBook::searchShowsTheDay()
{
    Book b(QDate(2001, 5, 23), [](const StagedFolder &dir) {
        QStringList april = untouched(30);
        april[2] = "3日 歯医者の予約";
        dir.writeData("2001年4月.dat", crlf(april));
    });
    typeText(b.entry(), "歯医者へ行く");
    QTest::keyClick(b.entry(), Qt::Key_F, Qt::ControlModifier);
    QWidget *search = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "Formkensaku")
            search = w;
    }
    QVERIFY(search && search->objectName() == "Formkensaku");
    auto *text = search->findChild<QLineEdit *>("Textkensaku");
    auto *results = search->findChild<QListWidget *>("Listkensaku");
    text->setText(QStringLiteral("歯医者")); // as typed through an input method
    QCOMPARE(results->count(), 2);
    QCOMPARE(results->item(0)->text(), QStringLiteral("2001/05/23 歯医者へ行く"));
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(b.monthLabel(), QStringLiteral("4"));
    QCOMPARE(b.book->shownDay(), 3);
    QCOMPARE(b.book->entryText(), QStringLiteral("歯医者の予約"));
    QVERIFY(b.dir.readData("2001年5月.dat").contains(kirimo::encodeCp932(QStringLiteral("歯医者へ行く"))));
    b.book->closeSearch();
}

QTEST_MAIN(TestScheduleBook)
#include "test_schedulebook.moc"

namespace {

// May 2026: Sunday the 3rd (憲法記念日) moves its holiday to Wednesday the
// 6th; Saturday the 2nd has a memo and no entry, the 1st both, the 20th
// (today) an entry. Beside them, names that are no memo of the month.
void prepareMay2026(const StagedFolder &dir)
{
    QStringList rows = untouched(31);
    rows[0] = QStringLiteral("1日 会議");
    rows[19] = QStringLiteral("20日 歯医者");
    rows[5] = QStringLiteral("6日 ");
    dir.writeData(QStringLiteral("2026年5月.dat"), crlf(rows));
    dir.writeData(QStringLiteral("2026年5月1日.dat"), crlf({QStringLiteral("議題")}));
    dir.writeData(QStringLiteral("2026年5月2日.dat"), crlf({QStringLiteral("買い物")}));
    dir.writeData(QStringLiteral("2026年5月07日.dat"), crlf({QStringLiteral("ゼロ付き")}));
    dir.writeData(QStringLiteral("2026年6月9日.dat"), crlf({QStringLiteral("六月")}));
    QDir(dir.dataFolder()).mkdir(QStringLiteral("2026年5月8日.dat"));
}

// Pixels of `colour` in the list's row of `day`, as the list paints it.
int pixelsOf(QListWidget *list, int day, const QColor &colour)
{
    const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect row = list->visualItemRect(list->item(day - 1)) & shot.rect();
    int n = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            n += QColor(shot.pixel(x, y)) == colour;
    return n;
}

} // namespace

void TestScheduleBook::dayMarksAreDrawnOnly()
{
    Book b(QDate(2026, 5, 20), prepareMay2026);
    const QByteArray before = b.dir.readData(QStringLiteral("2026年5月.dat"));
    const QStringList rows = b.rows();
    b.list()->setGeometry(0, 0, 200, 600);
    b.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b.window));
    const DayListDelegate *looks = b.book->dayLooks();

    // The memos are known when the month loads: only the names of this
    // month's days, never a folder or a name written otherwise.
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(looks->day(d).memo, d == 1 || d == 2);
    QCOMPARE(looks->day(3).holiday, QStringLiteral("憲法記念日"));
    QCOMPARE(looks->day(6).holiday, QStringLiteral("振替休日"));
    QVERIFY(looks->day(7).holiday.isEmpty());
    const QPalette pal = b.list()->palette();
    QCOMPARE(looks->weekdayColour(2, pal), saturdayColour());
    QCOMPARE(looks->weekdayColour(3, pal), sundayColour());
    QCOMPARE(looks->weekdayColour(6, pal), sundayColour());
    QCOMPARE(looks->weekdayColour(7, pal), pal.color(QPalette::Text));

    // The memo mark on the day without an entry only.
    const QColor mark(110, 120, 135);
    QVERIFY(pixelsOf(b.list(), 2, mark) > 0);
    QCOMPARE(pixelsOf(b.list(), 1, mark), 0);
    QCOMPARE(pixelsOf(b.list(), 9, mark), 0);

    // The holiday's name is the row's tool tip.
    const QPoint at = b.list()->visualItemRect(b.list()->item(2)).center();
    QHelpEvent help(QEvent::ToolTip, at, b.list()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(b.list()->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("憲法記念日"));

    // The rows stay the file's lines: nothing drawn reaches the list's texts
    // or the month file.
    QCOMPARE(b.rows(), rows);
    QVERIFY(b.book->shutDownSave());
    QCOMPARE(b.dir.readData(QStringLiteral("2026年5月.dat")), before);

    // A memo typed for the 9th is marked once it is saved, and no longer
    // once it is emptied.
    b.selectDay(9);
    b.typeMemo(QStringLiteral("メモ"));
    b.selectDay(10);
    QVERIFY(looks->day(9).memo);
    QTRY_VERIFY(pixelsOf(b.list(), 9, mark) > 0);
    b.selectDay(9);
    b.memo()->selectAll();
    QTest::keyClick(b.memo(), Qt::Key_Delete);
    b.selectDay(20);
    QVERIFY(!looks->day(9).memo);
}

void TestScheduleBook::weekdayColourReadsOnTheList_data()
{
    QTest::addColumn<QString>("skinText");
    QTest::addColumn<QColor>("shown");
    // clang-format off
    QTest::newRow("dark text (Standard)") << QString::number(0x3b291e) << QColor(0x1e, 0x29, 0x3b);
    QTest::newRow("light text (Night)") << QString::number(0xf0e9e5) << QColor(Qt::black);
    QTest::newRow("no colour") << QString() << QColor(Qt::black);
    QTest::newRow("not a number") << QStringLiteral("abc") << QColor(Qt::black);
    // clang-format on
}

void TestScheduleBook::weekdayColourReadsOnTheList()
{
    QFETCH(QString, skinText);
    QFETCH(QColor, shown);
    SkinModel skin;
    skin.skinS[TextColour] = skinText;
    DayListDelegate looks(skin);
    looks.setMonth(2026, 5, {});
    QPalette pal;
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    QCOMPARE(looks.weekdayColour(7, pal), shown); // Thursday
}

void TestScheduleBook::calendarMarksDaysAndHolidays()
{
    Book b(QDate(2026, 5, 20), [](const StagedFolder &dir) {
        prepareMay2026(dir);
        QStringList june = untouched(30);
        june[4] = QStringLiteral("5日 出張");
        dir.writeData(QStringLiteral("2026年6月.dat"), crlf(june));
    });
    // Typed and not saved yet: the calendar shows what the book holds.
    b.selectDay(12);
    typeText(b.entry(), QStringLiteral("新しい"));
    b.book->openCalendar();
    Formkarenda *cal = b.book->calendar();
    QVERIFY(cal);
    QCalendarWidget *view = cal->monthView();
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(cal->isMarked(QDate(2026, 5, d)), d == 1 || d == 2 || d == 12 || d == 20);
    QCOMPARE(view->dateTextFormat(QDate(2026, 5, 6)).foreground().color(), sundayColour());
    QCOMPARE(view->dateTextFormat(QDate(2026, 5, 6)).toolTip(), QStringLiteral("振替休日"));
    QVERIFY(view->dateTextFormat(QDate(2026, 5, 7)).toolTip().isEmpty());
    {
        // The calendar shows the name over the day: its cell's tool tip,
        // also for the days of the months around that the page shows.
        auto *cells = view->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(cells);
        QStringList tips;
        for (int r = 0; r < cells->model()->rowCount(); ++r)
            for (int c = 0; c < cells->model()->columnCount(); ++c)
                if (const QString tip = cells->model()->index(r, c).data(Qt::ToolTipRole).toString(); !tip.isEmpty())
                    tips << tip;
        QCOMPARE(tips,
                 (QStringList{QStringLiteral("昭和の日"), QStringLiteral("憲法記念日"), QStringLiteral("みどりの日"),
                              QStringLiteral("こどもの日"), QStringLiteral("振替休日")}));
    }
    // Another month from its files; the month before no more.
    view->showNextMonth();
    for (int d = 1; d <= 30; ++d)
        QCOMPARE(cal->isMarked(QDate(2026, 6, d)), d == 5 || d == 9);
    QVERIFY(!cal->isMarked(QDate(2026, 5, 1)));
    QCOMPARE(view->dateTextFormat(QDate(2026, 7, 20)).toolTip(), QStringLiteral("海の日"));
    // Viewing writes nothing.
    QVERIFY(!QFile::exists(b.dir.dataFolder() + QStringLiteral("2026年7月.dat")));
    b.book->closeCalendar();
}
