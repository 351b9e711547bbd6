// The alarm panel with its windows, on an injected clock and a staged folder.

#include "scheduler/alarms/alarmpanel.h"
#include "scheduler/alarms/formberu.h"
#include "scheduler/alarms/formosi.h"
#include "scheduler/alarms/formsunadokei.h"
#include "scheduler/alarms/formtokei.h"
#include "scheduler/common/appcontext.h"
#include "scheduler/common/hintlist.h"
#include "shared/textfile.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/nocurrentframedelegate.h"
#include "shared/ui/notify.h"
#include "shared/ui/updowncontrol.h"
#include "tests/support/fakeclock.h"
#include "tests/support/fakesoundbackend.h"
#include "tests/support/stagedfolder.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolTip>
#include <QWheelEvent>

using namespace kirimo;

namespace {

QDateTime wall(const QString &hms, const QDate &day = QDate(2001, 5, 23))
{
    const QTime time = QTime::fromString(hms, hms.contains(QLatin1Char('.')) ? "H:mm:ss.zzz" : "H:mm:ss");
    return QDateTime(day, time, QTimeZone::utc());
}

QByteArray fileOf(const QStringList &rows)
{
    QByteArray out;
    for (const QString &r : rows)
        out += encodeCp932(r) + "\r\n";
    return out;
}

// A staged program folder, a hidden main window and its alarm panel, on a
// clock of the test's own, sounding through a fake.
struct Fixture {
    test::FakeClock clock;
    test::FakeSoundBackend sound;
    test::StagedFolder folder;
    AppContext ctx;
    QWidget main;
    std::unique_ptr<AlarmPanel> panel;
    // Each change the rows tell the list must fit the rows they hold.
    std::unique_ptr<QAbstractItemModelTester> rowsCheck;

    explicit Fixture(const std::optional<QStringList> &alaDat = std::nullopt)
    {
        ctx.programFolder = folder.path();
        ctx.dataFolder = folder.dataFolder();
        ctx.skinRootPath = folder.skinRoot();
        ctx.soundFile = QStringLiteral("ピッ.wav");
        if (alaDat)
            folder.writeData(QStringLiteral("Ala.dat"), fileOf(*alaDat));
        panel = std::make_unique<AlarmPanel>(&main, ctx);
        rowsCheck = std::make_unique<QAbstractItemModelTester>(list()->model(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        panel->load();
    }
    // A skin "Test" whose notice picture is `pictureName`, with a 120 x 80 pic.png.
    void useSkin(const QString &pictureName)
    {
        QDir().mkpath(folder.skinRoot() + "Test");
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(folder.skinRoot() + "Test/pic.png");
        image.save(folder.skinRoot() + "pic.png"); // outside the package
        ctx.skinName = QStringLiteral("Test\\");
        ctx.skin.skinS[NoticePicture] = pictureName;
        ctx.skin.skinS[TextColour] = QStringLiteral("255");
    }
    QListView *list() const { return main.findChild<QListView *>("ListAla"); }
    QModelIndex index(int row) const { return list()->model()->index(row, 0); }
    int count() const { return list()->model()->rowCount(); }
    // What the list shows.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < count(); ++i)
            out.append(index(i).data().toString());
        return out;
    }
    // Picks a row as a left click does.
    void pick(int row) const { list()->setCurrentIndex(index(row)); }
    int picked() const
    {
        const QModelIndexList rows = list()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    QPoint rowCentre(int row) const { return list()->visualRect(index(row)).center(); }
    QByteArray alaDat() const { return folder.readData(QStringLiteral("Ala.dat")); }
    QStringList heard() const { return sound.heard(folder.dataFolder()); }
    void startAt(const QString &hms)
    {
        clock.set(wall(hms));
        panel->start();
    }
    void tickAt(const QDateTime &t)
    {
        clock.set(t);
        panel->tick();
    }
    void tickAt(const QString &hms) { tickAt(wall(hms)); }
    void menu(const char *item) { main.findChild<QAction *>(item)->trigger(); }
    // Sets the alarm dialog's time and memo and presses OK.
    void addAlarm(const char *item, int hour, int minute, const QString &memo)
    {
        menu(item);
        Formtokei *d = panel->alarmDialog();
        d->findChild<UpDownControl *>("UpDji")->setValue(hour);
        d->findChild<UpDownControl *>("UpDfu")->setValue(minute);
        d->findChild<QLineEdit *>("Texalamemo")->setText(memo);
        QTest::mouseClick(d->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    }
};

QString labelText(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }

} // namespace

class TestAlarmPanel : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { setNotifySink(nullptr); }

    void dueRowsRingAndOneTimeRowsGo();
    void dismissedRepeatingBellStaysClosed();
    void clockLabel();
    void alarmFileFollowsEveryChange();
    void rightClickKeepsSelection();
    void focusFrameOnlyOnSelectedRow();
    void removedRowLeavesNothingPicked_data();
    void removedRowLeavesNothingPicked();
    void equalRowsChangeByRow_data();
    void equalRowsChangeByRow();
    void failedWriteKeepsListAndTells();
    void dialogRows_data();
    void dialogRows();
    void spinnerLimits_data();
    void spinnerLimits();
    void dialogKindAndKeys();
    void messageLayout_data();
    void messageLayout();
    void marginTakesSkinBackground_data();
    void marginTakesSkinBackground();
    void emptyListShowsHint();
    void secondAlarmReusesBell();
    void bellRings();
    void notice_data();
    void notice();
    void hourglassRingsAfterItsMinutes();
    void hourglassStopAndClose();
    void bellStopsOrSnoozes_data();
    void bellStopsOrSnoozes();
    void snoozedOneTimeAlarmRingsOnce();
    void lateRingSaysHowLate_data();
    void lateRingSaysHowLate();
    void typedTime_data();
    void typedTime();
    void bellStandsClearOfNotice();
};

void TestAlarmPanel::dueRowsRingAndOneTimeRowsGo()
{
    // Two one-time rows side by side: removing the first moves the second up.
    const QStringList rows = {QStringLiteral("毎日　12:00　昼"), QStringLiteral("一回　12:00　会議"),
                              QStringLiteral("一回　12:00　b"), QStringLiteral("火曜　12:00　")};
    Fixture f(rows);
    f.startAt("11:59:59.950");
    f.tickAt("12:00:00.050");
    QVERIFY(f.panel->bell() && f.panel->bell()->isVisible());
    // Both one-time rows rang (the later one is shown) and both are gone.
    QCOMPARE(f.panel->bell()->message(), QStringLiteral("★一回　12:00　★\r\rb"));
    const QStringList left = {rows[0], rows[3]};
    QCOMPARE(f.rows(), left);
    QCOMPARE(f.alaDat(), fileOf(left));
    // The rest of the second rings nothing more.
    f.tickAt("12:00:00.150");
    QCOMPARE(f.rows(), left);
}

void TestAlarmPanel::dismissedRepeatingBellStaysClosed()
{
    Fixture f({{QStringLiteral("毎日　12:00　")}});
    f.startAt("11:59:59.950");
    f.tickAt("12:00:00.050");
    QVERIFY(f.panel->bell());
    QTest::mouseClick(f.panel->bell(), Qt::LeftButton);
    QTRY_VERIFY(!f.panel->bell());
    for (int ms = 150; ms < 1000; ms += 100)
        f.tickAt(QStringLiteral("12:00:00.%1").arg(ms, 3, 10, QLatin1Char('0')));
    QVERIFY(!f.panel->bell());
    QCOMPARE(f.rows().size(), 1);
}

void TestAlarmPanel::clockLabel()
{
    Fixture f;
    auto *taima = f.main.findChild<CrLabel *>("taima");
    QCOMPARE(taima->size(), QSize(89, 41));
    f.clock.set(wall("9:05:07.300"));
    f.panel->setClockLabel();
    QCOMPARE(taima->crText(), QStringLiteral("現在時刻\r2001/05/23 9:05:07"));
    f.tickAt(QDateTime(QDate(2001, 12, 31), QTime(23, 59, 59), QTimeZone::utc()));
    QCOMPARE(taima->crText(), QStringLiteral("現在時刻\r2001/12/31 23:59:59"));
}

void TestAlarmPanel::alarmFileFollowsEveryChange()
{
    // Lines edited by hand, a blank line included, come back unchanged.
    const QStringList handmade = {QStringLiteral("手で書いた行"), QString(), QStringLiteral("毎日　 9:05　x")};
    Fixture f(handmade);
    QCOMPARE(f.rows(), handmade);

    f.addAlarm("ala2", 7, 0, QStringLiteral("朝"));
    QStringList expected = handmade + QStringList{QStringLiteral("毎日　 7:00　朝")};
    QCOMPARE(f.alaDat(), fileOf(expected));

    // Delete with nothing selected does nothing; with a selection, that row goes.
    f.list()->clearSelection();
    f.menu("dalala");
    QCOMPARE(f.rows(), expected);
    f.pick(1);
    f.menu("dalala");
    expected.removeAt(1);
    QCOMPARE(f.alaDat(), fileOf(expected));

    // A fired one-time alarm is written away too.
    f.addAlarm("ala1", 12, 0, QString());
    f.startAt("11:59:59.950");
    f.tickAt("12:00:00.050");
    QCOMPARE(f.alaDat(), fileOf(expected));

    // Deleting every row leaves an empty file.
    while (f.count()) {
        f.pick(0);
        f.menu("dalala");
    }
    QVERIFY(f.folder.hasData("Ala.dat"));
    QCOMPARE(f.alaDat(), QByteArray());
}

void TestAlarmPanel::rightClickKeepsSelection()
{
    Fixture f({{QStringLiteral("毎日　 1:00　a"), QStringLiteral("毎日　 2:00　b"), QStringLiteral("毎日　 3:00　c")}});
    QListView *list = f.list();
    list->resize(200, 120);
    f.pick(0);
    const QPoint onThird = f.rowCentre(2);
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, onThird);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, onThird);
    auto *menu = f.main.findChild<QMenu *>("popala");
    QVERIFY(menu->isVisible());
    menu->hide();
    QCOMPARE(f.picked(), 0);
    f.menu("dalala");
    QCOMPARE(f.rows().first(), QStringLiteral("毎日　 2:00　b"));
}

void TestAlarmPanel::removedRowLeavesNothingPicked_data()
{
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("picked"); // row clicked before, -1 for none
    QTest::newRow("削除 on a clicked row") << "delete" << 1;
    QTest::newRow("削除 on the first row") << "delete" << 0;
    QTest::newRow("selected one-time alarm rings") << "fire" << 1;
    QTest::newRow("current unselected one-time alarm rings") << "fire" << -1;
    // clang-format on
}

void TestAlarmPanel::removedRowLeavesNothingPicked()
{
    // Row 1 is the one-time alarm that rings at 12:00.
    Fixture f({{QStringLiteral("毎日　 1:00　a"), QStringLiteral("一回　12:00　b"), QStringLiteral("毎日　 3:00　c"),
                QStringLiteral("毎日　 4:00　d")}});
    QFETCH(QString, how);
    QFETCH(int, picked);
    QListView *list = f.list();
    list->resize(200, 120);
    f.main.show();
    list->show();
    if (picked >= 0) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, f.rowCentre(picked));
        QCOMPARE(f.picked(), picked);
    } else {
        list->selectionModel()->setCurrentIndex(f.index(1), QItemSelectionModel::NoUpdate);
        QCOMPARE(f.picked(), -1);
    }
    const int removed = how == QLatin1String("delete") ? picked : 1;
    QStringList expected = f.rows();
    expected.removeAt(removed);
    if (how == QLatin1String("delete")) {
        f.menu("dalala");
    } else {
        f.startAt("11:59:59.950");
        f.tickAt("12:00:00.050");
        f.panel->closeBell();
    }
    QCOMPARE(f.rows(), expected);
    QCOMPARE(f.picked(), -1);
    // A second 削除 without a new click removes nothing.
    f.menu("dalala");
    QCOMPARE(f.rows(), expected);
    QCOMPARE(f.alaDat(), fileOf(expected));
}

void TestAlarmPanel::equalRowsChangeByRow_data()
{
    const QString a = QStringLiteral("毎日　 1:00　a");
    const QString c = QStringLiteral("毎日　 3:00　c");
    const QString ringing = QStringLiteral("一回　12:00　b");
    // clang-format off
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("picked");
    QTest::addColumn<bool>("ringFirst"); // the one-time rows ring (and go) before 削除
    QTest::addColumn<QStringList>("left");
    QTest::newRow("削除 the second of two") << QStringList{a, c, a} << 2 << false << QStringList{a, c};
    QTest::newRow("削除 the first of two") << QStringList{a, c, a} << 0 << false << QStringList{c, a};
    // Rows going above the picked one leave it picked, not its twin.
    QTest::newRow("rung rows go, then 削除 the second") << QStringList{ringing, a, c, ringing, a} << 4 << true
                                                        << QStringList{a, c};
    QTest::newRow("rung rows go, then 削除 the first") << QStringList{ringing, a, c, ringing, a} << 1 << true
                                                       << QStringList{c, a};
    // clang-format on
}

void TestAlarmPanel::equalRowsChangeByRow()
{
    QFETCH(QStringList, rows);
    QFETCH(int, picked);
    QFETCH(bool, ringFirst);
    QFETCH(QStringList, left);
    Fixture f(rows);
    f.pick(picked);
    if (ringFirst) {
        f.startAt("11:59:59.950");
        f.tickAt("12:00:00.050");
        f.panel->closeBell();
        QCOMPARE(f.rows().size(), 3);
    }
    f.menu("dalala");
    QCOMPARE(f.alaDat(), fileOf(left));
    QCOMPARE(f.rows(), left);
    QCOMPARE(f.rows(), f.panel->alarms().rows());
}

void TestAlarmPanel::focusFrameOnlyOnSelectedRow()
{
    // Row 0 is current before any click; a frame there would make it look
    // chosen although "削除" would not touch it.
    Fixture f({{QStringLiteral("毎日　 1:00　a"), QStringLiteral("毎日　 2:00　b")}});
    QListView *list = f.list();
    auto *delegate = qobject_cast<NoCurrentFrameDelegate *>(list->itemDelegate());
    QVERIFY(delegate);
    const QModelIndex first = f.index(0);
    list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    for (bool selected : {false, true}) {
        if (selected)
            f.pick(0);
        QCOMPARE(list->selectionModel()->isSelected(first), selected);
        QStyleOptionViewItem option;
        option.state = QStyle::State_HasFocus | QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        delegate->initStyleOption(&option, first);
        QCOMPARE(bool(option.state & QStyle::State_HasFocus), selected);
    }
}

void TestAlarmPanel::failedWriteKeepsListAndTells()
{
    Fixture f;
    QStringList told;
    setNotifySink([&](const QString &m) { told.append(m); });
    // A folder where the file should be: it cannot be replaced.
    QVERIFY(QDir().mkpath(f.folder.dataFolder() + "Ala.dat"));
    f.addAlarm("ala2", 8, 30, QStringLiteral("a"));
    QCOMPARE(f.rows(), QStringList{QStringLiteral("毎日　 8:30　a")});
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().contains("Ala.dat"));
    // The next change writes everything.
    QVERIFY(QDir(f.folder.dataFolder() + "Ala.dat").removeRecursively());
    f.addAlarm("ala3", 9, 0, QString());
    QCOMPARE(f.alaDat(), fileOf({QStringLiteral("毎日　 8:30　a"), QStringLiteral("月曜　 9:00　")}));
    QCOMPARE(told.size(), 1);
}

void TestAlarmPanel::dialogRows_data()
{
    // clang-format off
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("row");
    QTest::newRow("9:05 empty memo") << 9 << 5 << "" << QStringLiteral("一回　 9:05　");
    QTest::newRow("10:10") << 10 << 10 << "会議" << QStringLiteral("一回　10:10　会議");
    QTest::newRow("0:00") << 0 << 0 << "" << QStringLiteral("一回　 0:00　");
    // A pasted line break would split the row in the file; each break is one
    // blank, as in the ToDo box and the entry box.
    QTest::newRow("pasted line break") << 9 << 5 << "a\r\nb" << QStringLiteral("一回　 9:05　a b");
    QTest::newRow("pasted line breaks of every kind") << 9 << 5 << QStringLiteral("a\nb\rc\u2028d")
                                                      << QStringLiteral("一回　 9:05　a b c d");
    // clang-format on
}

void TestAlarmPanel::dialogRows()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, memo);
    QFETCH(QString, row);
    Fixture f;
    f.addAlarm("ala1", hour, minute, memo);
    QCOMPARE(f.rows(), QStringList{row});
    QCOMPARE(f.alaDat(), fileOf({row}));
    QTRY_VERIFY(!f.panel->alarmDialog());
}

void TestAlarmPanel::spinnerLimits_data()
{
    // clang-format off
    QTest::addColumn<bool>("hourglass");
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("how"); // "click" an arrow, "wheel" over the control or the "label", "halfNotches"
    QTest::newRow("hour down from 0") << false << "UpDji" << "Labji" << 0 << -1 << "23" << "click";
    QTest::newRow("hour up from 23") << false << "UpDji" << "Labji" << 23 << 1 << "0" << "click";
    QTest::newRow("minute up from 59") << false << "UpDfu" << "Labfun" << 59 << 1 << "0" << "click";
    QTest::newRow("minute down from 0") << false << "UpDfu" << "Labfun" << 0 << -1 << "59" << "click";
    QTest::newRow("hourglass stays at 0") << true << "UpDown1" << "Textsuna(0)" << 0 << -1 << "0" << "click";
    QTest::newRow("hourglass stays at 999") << true << "UpDown1" << "Textsuna(0)" << 999 << 1 << "999" << "click";
    QTest::newRow("wheel up over the hour control") << false << "UpDji" << "Labji" << 23 << 1 << "0" << "wheel";
    QTest::newRow("wheel down over the minute") << false << "UpDfu" << "Labfun" << 0 << -1 << "59" << "label";
    QTest::newRow("wheel over the hourglass minutes") << true << "UpDown1" << "Textsuna(0)" << 3 << 1 << "4" << "label";
    QTest::newRow("fine wheel: two half notches") << false << "UpDji" << "Labji" << 5 << 1 << "6" << "halfNotches";
    // clang-format on
}

void TestAlarmPanel::spinnerLimits()
{
    QFETCH(bool, hourglass);
    QFETCH(QString, spinner);
    QFETCH(QString, label);
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(QString, shown);
    QFETCH(QString, how);
    Fixture f;
    QWidget *w;
    if (hourglass) {
        f.menu("ala10");
        w = f.panel->hourglass();
    } else {
        f.menu("ala1");
        w = f.panel->alarmDialog();
    }
    auto *spin = w->findChild<UpDownControl *>(spinner);
    spin->setValue(from);
    QLabel *shownIn = w->findChild<QLabel *>(label);
    if (how == QLatin1String("click")) {
        // Press the arrow itself, as the user does.
        const QPoint arrow(spin->width() / 2, step > 0 ? 2 : spin->height() - 3);
        QTest::mouseClick(spin->childAt(arrow), Qt::LeftButton);
    } else {
        QWidget *target =
            how == QLatin1String("label") ? static_cast<QWidget *>(shownIn) : static_cast<QWidget *>(spin);
        const int notches = how == QLatin1String("halfNotches") ? 2 : 1;
        for (int i = 0; i < notches; ++i) {
            const QPoint at(2, 2);
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * step / notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        }
    }
    QCOMPARE(shownIn->text(), shown);
}

void TestAlarmPanel::dialogKindAndKeys()
{
    Fixture f;
    f.menu("ala1");
    QPointer<Formtokei> d = f.panel->alarmDialog();
    d->findChild<UpDownControl *>("UpDji")->setValue(7);
    // Another kind while open: same dialog, new kind, time kept.
    f.menu("ala4");
    QCOMPARE(f.panel->alarmDialog(), d.data());
    QCOMPARE(labelText(d, "Labala"), QStringLiteral("火曜"));
    QCOMPARE(labelText(d, "Labji"), QStringLiteral("7"));
    auto *memo = d->findChild<QLineEdit *>("Texalamemo");
    memo->setText(QStringLiteral("ゴミ"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(f.rows(), QStringList{QStringLiteral("火曜　 7:00　ゴミ")});
    QTRY_VERIFY(!d);

    // A new opening starts from 0:00 and an empty memo; Esc adds nothing.
    f.menu("ala2");
    d = f.panel->alarmDialog();
    QCOMPARE(labelText(d, "Labji"), QStringLiteral("0"));
    QCOMPARE(labelText(d, "Labfun"), QStringLiteral("0"));
    QVERIFY(d->findChild<QLineEdit *>("Texalamemo")->text().isEmpty());
    QTest::keyClick(d->findChild<QLineEdit *>("Texalamemo"), Qt::Key_Escape);
    QTRY_VERIFY(!d);
    QCOMPARE(f.rows().size(), 1);
}

void TestAlarmPanel::messageLayout_data()
{
    // clang-format off
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("onPicture");
    QTest::newRow("notice picture") << "pic.png" << true;
    QTest::newRow("no picture") << "" << false;
    QTest::newRow("missing file") << "missing.png" << false;
    QTest::newRow("outside the package") << "../pic.png" << false;
    // clang-format on
}

void TestAlarmPanel::messageLayout()
{
    QFETCH(QString, picture);
    QFETCH(bool, onPicture);
    Fixture f;
    f.useSkin(picture);
    f.panel->ring(QStringLiteral("★一回　12:00　★\r\r"));
    Formberu *bell = f.panel->bell();
    auto *lab = bell->findChild<QLabel *>("Lab");
    const QColor red(255, 0, 0);
    auto *hint = bell->findChild<QLabel *>("Labhint");
    QVERIFY(hint && hint->text().contains(QStringLiteral("5分後にもう一度")));
    auto checkPlacement = [&] {
        QCOMPARE(lab->pos(), QPoint((bell->width() - lab->width()) / 2, (bell->height() - lab->height()) / 3));
        if (onPicture) {
            QCOMPARE(bell->size(), QSize(122, 82));
        } else {
            const QSize h = hint->sizeHint();
            QCOMPARE(bell->size(), QSize(qMax(lab->width(), h.width()), lab->height() + h.height())
                                       + QSize(2, 2) * MessageWindow::kPlainMargin);
        }
        // The hint line lies below the message, inside the window.
        QVERIFY(hint->geometry().top() > lab->geometry().bottom());
        QVERIFY(bell->rect().contains(hint->geometry()));
    };
    checkPlacement();
    // The skin's text colour goes with its picture; the plain window keeps the standard one.
    QCOMPARE(lab->palette().color(QPalette::WindowText) == red, onPicture);
    // A longer message replaces the text and is laid out again.
    f.panel->ring(QStringLiteral("★毎日　 9:05　★\r\rずっと長いメモの文章です"));
    QCOMPARE(f.panel->bell(), bell);
    QVERIFY(lab->width() > 60);
    checkPlacement();
}

// The strip beside the notice picture (right and bottom) is drawn in the
// skin's background colour, on the bell and on the notice alike.
void TestAlarmPanel::marginTakesSkinBackground_data()
{
    // clang-format off
    QTest::addColumn<bool>("bell");
    QTest::addColumn<QString>("slot17");
    QTest::addColumn<QColor>("strip"); // invalid: the window's own colour
    const QColor dark(10, 20, 30);
    const QString darkNumber = QString::number(10 + 256 * 20 + 65536 * 30);
    QTest::newRow("bell, dark skin") << true << darkNumber << dark;
    QTest::newRow("notice, dark skin") << false << darkNumber << dark;
    QTest::newRow("bell, no colour") << true << "" << QColor();
    // clang-format on
}

void TestAlarmPanel::marginTakesSkinBackground()
{
    QFETCH(bool, bell);
    QFETCH(QString, slot17);
    QFETCH(QColor, strip);
    Fixture f;
    f.useSkin(QStringLiteral("pic.png"));
    f.ctx.skin.skinS[BackgroundColour] = slot17;
    QWidget *window;
    if (bell) {
        f.panel->ring(QStringLiteral("★一回　12:00　★\r\r"));
        window = f.panel->bell();
    } else {
        f.panel->showNotice(QStringLiteral("歯医者"));
        window = f.panel->notice();
    }
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(122, 82));
    const QImage shot = window->grab().toImage();
    if (!strip.isValid())
        strip = window->palette().color(QPalette::Window);
    for (const QPoint p : {QPoint(120, 40), QPoint(121, 81), QPoint(60, 80)})
        QCOMPARE(QColor(shot.pixel(p)), strip);
    QCOMPARE(QColor(shot.pixel(5, 5)), QColor(Qt::darkBlue)); // the picture itself
}

void TestAlarmPanel::emptyListShowsHint()
{
    Fixture f;
    QListView *list = f.list();
    auto *hinted = qobject_cast<HintList *>(list);
    QVERIFY(hinted);
    QCOMPARE(hinted->hint(), QStringLiteral("右クリックで追加"));
    list->resize(200, 120);
    f.main.resize(220, 140);
    f.main.show();
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.main));
    // Ink in the middle of the empty list (where no row would be), none once
    // a row is there.
    auto inkInMiddle = [&] {
        const QImage shot = list->viewport()->grab().toImage();
        const QColor base = list->palette().color(QPalette::Base);
        int ink = 0;
        for (int y = shot.height() / 3; y < 2 * shot.height() / 3; ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += QColor(shot.pixel(x, y)) != base;
        return ink;
    };
    QVERIFY(inkInMiddle() > 20);
    f.addAlarm("ala2", 1, 0, QStringLiteral("a"));
    QCOMPARE(inkInMiddle(), 0);
}

void TestAlarmPanel::secondAlarmReusesBell()
{
    Fixture f({{QStringLiteral("毎日　12:00　a"), QStringLiteral("毎日　12:01　b")}});
    f.startAt("11:59:59.950");
    f.tickAt("12:00:00.050");
    QPointer<Formberu> bell = f.panel->bell();
    f.tickAt("12:01:00.050");
    QCOMPARE(f.panel->bell(), bell.data());
    QCOMPARE(bell->message(), QStringLiteral("★毎日　12:01　★\r\rb"));
    // Closed as by a click.
    f.panel->closeBell();
    QTRY_VERIFY(!bell);
}

// The chosen sound of the data folder, from its start every half second
// (each ring cuts the last one off), the first half a second after the bell
// opened; silent once the bell is closed.
void TestAlarmPanel::bellRings()
{
    Fixture f({{QStringLiteral("毎日　12:00　a")}});
    f.folder.writeData(QStringLiteral("ピッ.wav"), "RIFF");
    f.startAt("11:59:59.950");
    const qint64 openedAt = f.sound.elapsedMs();
    f.tickAt("12:00:00.050");
    QPointer<Formberu> bell = f.panel->bell();
    QVERIFY(bell);
    QTRY_VERIFY(f.heard().size() >= 5);
    // Timers may fire a little early, never much.
    const auto events = f.sound.events();
    QVERIFY(events[0].atMs - openedAt >= Formberu::kRingIntervalMs * 9 / 10);
    QVERIFY(events[2].atMs - events[0].atMs >= Formberu::kRingIntervalMs * 9 / 10);

    f.panel->closeBell();
    QTRY_VERIFY(!bell);
    const QStringList heard = f.heard();
    QVERIFY(heard.size() % 2 == 0);
    for (int i = 0; i < heard.size(); ++i)
        QCOMPARE(heard[i], i % 2 ? QStringLiteral("stop ピッ.wav") : QStringLiteral("start ピッ.wav"));
    QTest::qWait(2 * Formberu::kRingIntervalMs);
    QCOMPARE(f.heard(), heard);
}

// The notice plays its tune once and stops it when it is clicked.
void TestAlarmPanel::notice_data()
{
    // clang-format off
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown"); // empty: no window, no sound
    QTest::newRow("no entry") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("leading blanks kept") << "  歯医者" << QStringLiteral("★今日の予定★\r\r  歯医者");
    // clang-format on
}

void TestAlarmPanel::notice()
{
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    Fixture f; // the main window stays hidden throughout
    f.useSkin(QStringLiteral("pic.png"));
    f.folder.writeData(QStringLiteral("osirase.mid"), "MThd");
    f.panel->showNotice(entry);
    QPointer<Formosi> notice = f.panel->notice();
    QCOMPARE(notice != nullptr, !shown.isEmpty());
    if (!notice) {
        QCOMPARE(f.heard(), QStringList());
        return;
    }
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->message(), shown);
    QCOMPARE(notice->size(), QSize(122, 82));
    QCOMPARE(f.heard(), QStringList{QStringLiteral("start osirase.mid")});
    QTest::mouseClick(notice, Qt::LeftButton);
    QTRY_VERIFY(!notice);
    QCOMPARE(f.heard(), (QStringList{QStringLiteral("start osirase.mid"), QStringLiteral("stop osirase.mid")}));
}

namespace {

struct HourglassDriver {
    Fixture &f;
    QPointer<Formsunadokei> w;
    qint64 now = 0;
    explicit HourglassDriver(Fixture &fixture)
        : f(fixture)
    {
        f.menu("ala10");
        w = f.panel->hourglass();
        w->setTimeSource([this] { return now; });
    }
    void start(int minutes, const QString &memo)
    {
        w->findChild<UpDownControl *>("UpDown1")->setValue(minutes);
        w->findChild<QLineEdit *>("Text1")->setText(memo);
        QTest::mouseClick(w->findChild<QPushButton *>("Check2"), Qt::LeftButton);
    }
    void advanceTo(qint64 ms)
    {
        now = ms;
        w->takeDueSteps();
    }
    QString shown() const { return labelText(w, "Textsuna(0)") + ":" + labelText(w, "Textsuna(1)"); }
    bool visible(const char *name) const { return w->findChild<QWidget *>(name)->isVisibleTo(w); }
};

} // namespace

void TestAlarmPanel::hourglassRingsAfterItsMinutes()
{
    Fixture f;
    HourglassDriver h(f);
    QCOMPARE(h.w->frameGeometry().height(), Formsunadokei::kSettingHeight);
    h.start(0, QString());
    QVERIFY(!h.w->isCounting());
    QVERIFY(h.visible("Check2"));
    // Nothing to count is said where the minutes are set.
    QVERIFY(QToolTip::text().contains(QStringLiteral("1 以上")));

    h.start(1, QStringLiteral("麺"));
    QCOMPARE(h.shown(), QStringLiteral("0:59"));
    QCOMPARE(h.w->frameGeometry().height(), Formsunadokei::kCountingHeight);
    QVERIFY(h.visible("Check1") && !h.visible("Check2") && !h.visible("Text1") && !h.visible("UpDown1"));
    auto *bar = h.w->findChild<QProgressBar *>("ProgressBar1");
    QCOMPARE(bar->maximum(), 60);
    QCOMPARE(bar->value(), 59);
    h.advanceTo(59000);
    QCOMPARE(h.shown(), QStringLiteral("0:00"));
    QCOMPARE(bar->value(), 0);
    QVERIFY(!f.panel->bell());
    h.advanceTo(60000);
    QVERIFY(f.panel->bell());
    QCOMPARE(f.panel->bell()->message(), QStringLiteral("★砂時計★\r\r麺"));
    QTRY_VERIFY(!h.w);
}

void TestAlarmPanel::hourglassStopAndClose()
{
    Fixture f;
    HourglassDriver h(f);
    h.start(5, QStringLiteral("x"));
    h.advanceTo(92000);
    QCOMPARE(h.shown(), QStringLiteral("3:27"));
    QTest::mouseClick(h.w->findChild<QPushButton *>("Check1"), Qt::LeftButton);
    QVERIFY(!h.w->isCounting());
    QCOMPARE(h.shown(), QStringLiteral("0:00"));
    QVERIFY(h.visible("Check2") && !h.visible("Check1"));
    QVERIFY(h.w->findChild<QLineEdit *>("Text1")->text().isEmpty());
    QCOMPARE(h.w->frameGeometry().height(), Formsunadokei::kSettingHeight);
    h.advanceTo(400000);
    QVERIFY(!f.panel->bell());

    h.now = 0;
    h.start(5, QString());
    QCOMPARE(h.shown(), QStringLiteral("4:59"));
    // Closing the window ends the count without a bell.
    h.w->close();
    QTRY_VERIFY(!h.w);
    QVERIFY(!f.panel->bell());
    f.menu("ala10");
    Formsunadokei *again = f.panel->hourglass();
    QCOMPARE(labelText(again, "Textsuna(0)"), QStringLiteral("0"));
    QVERIFY(again->findChild<QLineEdit *>("Text1")->text().isEmpty());
}

// Enter, Esc and a click stop the bell as designed; S stops it too and has
// the same message ring once more five minutes later. Ala.dat is never written.
void TestAlarmPanel::bellStopsOrSnoozes_data()
{
    // clang-format off
    QTest::addColumn<int>("key"); // 0: a click
    QTest::addColumn<bool>("snoozes");
    QTest::newRow("click") << 0 << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("S") << int(Qt::Key_S) << true;
    // clang-format on
}

void TestAlarmPanel::bellStopsOrSnoozes()
{
    QFETCH(int, key);
    QFETCH(bool, snoozes);
    const QStringList rows = {QStringLiteral("毎日　12:00　昼")};
    Fixture f(rows);
    const QByteArray before = f.alaDat();
    f.startAt("11:59:59.950");
    f.tickAt("12:00:00.050");
    QPointer<Formberu> bell = f.panel->bell();
    QVERIFY(bell);
    if (key)
        QTest::keyClick(bell, Qt::Key(key));
    else
        QTest::mouseClick(bell, Qt::LeftButton);
    QTRY_VERIFY(!bell);
    QCOMPARE(f.panel->snoozeCount(), snoozes ? 1 : 0);
    f.tickAt("12:04:59.950");
    QVERIFY(!f.panel->bell());
    f.tickAt("12:05:00.050");
    QCOMPARE(f.panel->bell() != nullptr, snoozes);
    if (snoozes)
        QCOMPARE(f.panel->bell()->message(), QStringLiteral("★毎日　12:00　★\r\r昼"));
    QCOMPARE(f.panel->snoozeCount(), 0);
    QCOMPARE(f.alaDat(), before);
}

// A one-time alarm goes from the list when it rings; its snooze rings it
// once more from memory, and once that ring is stopped nothing comes back.
void TestAlarmPanel::snoozedOneTimeAlarmRingsOnce()
{
    Fixture f({{QStringLiteral("一回　12:00　会議"), QStringLiteral("毎日　 7:00　")}});
    f.startAt("11:59:59.950");
    f.tickAt("12:00:00.050");
    const QByteArray afterRing = f.alaDat();
    QCOMPARE(afterRing, fileOf({QStringLiteral("毎日　 7:00　")}));
    f.panel->bell()->snooze();
    QTRY_VERIFY(!f.panel->bell());
    f.tickAt("12:05:00.050");
    QPointer<Formberu> bell = f.panel->bell();
    QVERIFY(bell);
    QCOMPARE(bell->message(), QStringLiteral("★一回　12:00　★\r\r会議"));
    bell->stop();
    QTRY_VERIFY(!bell);
    for (const char *t : {"12:10:00.050", "12:15:00.050", "12:30:00.050"}) {
        f.tickAt(t);
        QVERIFY(!f.panel->bell());
    }
    QCOMPARE(f.rows(), QStringList{QStringLiteral("毎日　 7:00　")});
    QCOMPARE(f.alaDat(), afterRing);
}

// An alarm caught up after the clock came back (a suspend) says how late it rings.
void TestAlarmPanel::lateRingSaysHowLate_data()
{
    // clang-format off
    QTest::addColumn<QString>("tickAt");
    QTest::addColumn<QString>("message");
    QTest::newRow("on time") << "12:00:00.050" << QStringLiteral("★毎日　12:00　★\r\r昼");
    QTest::newRow("59 s late") << "12:00:59.900" << QStringLiteral("★毎日　12:00　★\r\r昼");
    QTest::newRow("12 minutes late") << "12:12:30.000" << QStringLiteral("★毎日　12:00　★（12分遅れ）\r\r昼");
    // clang-format on
}

void TestAlarmPanel::lateRingSaysHowLate()
{
    QFETCH(QString, tickAt);
    QFETCH(QString, message);
    Fixture f({{QStringLiteral("毎日　12:00　昼")}});
    f.startAt("11:59:59.950");
    f.tickAt(tickAt);
    QVERIFY(f.panel->bell());
    QCOMPARE(f.panel->bell()->message(), message);
}

// The dialog opens with the hour taking the keys: two digits fill a box and
// move on, a digit that no second one can follow fills it alone; the arrow
// keys step; Enter anywhere is OK.
void TestAlarmPanel::typedTime_data()
{
    // clang-format off
    QTest::addColumn<QString>("keys"); // u: Up, d: Down, t: Tab, digits and letters as typed
    QTest::addColumn<QString>("row");
    QTest::newRow("17:51 in five keys") << "1751" << QStringLiteral("一回　17:51　");
    QTest::newRow("09:05") << "0905" << QStringLiteral("一回　 9:05　");
    QTest::newRow("7 and 8 fill their boxes") << "78x" << QStringLiteral("一回　 7:08　x");
    QTest::newRow("25: 5 starts afresh") << "2508" << QStringLiteral("一回　 5:08　");
    QTest::newRow("arrows wrap") << "udd" "t" "d" << QStringLiteral("一回　23:59　");
    QTest::newRow("retyped after Tab back") << "1230" "\x01" "08" << QStringLiteral("一回　12:08　");
    // clang-format on
}

void TestAlarmPanel::typedTime()
{
    QFETCH(QString, keys);
    QFETCH(QString, row);
    Fixture f;
    f.menu("ala1");
    QPointer<Formtokei> d = f.panel->alarmDialog();
    for (const QChar c : keys) {
        QWidget *focus = d->focusWidget();
        QVERIFY(focus);
        if (c == u'u')
            QTest::keyClick(focus, Qt::Key_Up);
        else if (c == u'd')
            QTest::keyClick(focus, Qt::Key_Down);
        else if (c == u't')
            QTest::keyClick(focus, Qt::Key_Tab);
        else if (c == QChar(1))
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClicks(focus, QString(c));
    }
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    QCOMPARE(f.rows(), QStringList{row});
    QTRY_VERIFY(!d);
}

// A bell that rings while today's notice shows stands beside it, not on it.
void TestAlarmPanel::bellStandsClearOfNotice()
{
    Fixture f;
    f.useSkin(QStringLiteral("pic.png"));
    f.panel->showNotice(QStringLiteral("会議"));
    QVERIFY(f.panel->notice() && f.panel->notice()->isVisible());
    f.panel->ring(QStringLiteral("★毎日　12:00　★\r\r昼"));
    const QRect notice = f.panel->notice()->frameGeometry();
    const QRect bell = f.panel->bell()->frameGeometry();
    QVERIFY2(
        !bell.intersects(notice),
        qPrintable(
            QStringLiteral("bell %1,%2 notice %3,%4").arg(bell.x()).arg(bell.y()).arg(notice.x()).arg(notice.y())));
    QVERIFY(f.panel->bell()->screen()->availableGeometry().contains(bell));
}

QTEST_MAIN(TestAlarmPanel)
#include "test_alarmpanel.moc"
