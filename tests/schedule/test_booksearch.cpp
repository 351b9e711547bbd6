// Searching the schedule book: what is found, in which order, from which
// files, and what the search window does with a chosen day.

#include "scheduler/schedule/booksearch.h"
#include "scheduler/schedule/formkensaku.h"
#include "shared/skin.h"
#include "shared/textfile.h"
#include "tests/support/stagedfolder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using kirimo::BookSearch;
using kirimo::SearchHit;

// Builds a small schedule book on disk, loads it into a BookSearch and compares the resulting
// rows, first directly and then through the search window. QtTest calls init() before each test
// function and again before each data row of finds(), so a test may add files or override loaded
// data without affecting the next. The expected rows, counts and dates all depend on the entries
// written in init(), and changing one there means checking them all.
class TestBookSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void finds_data();
    void finds();
    void onlyTheBooksOwnFiles();
    void memoryOverDisk();
    void windowShowsAndChooses();

private:
    std::unique_ptr<kirimo::test::StagedFolder> m_folder;
    void write(const QString &name, const QStringList &lines) { m_folder->writeData(name, kirimo::encodeLines(lines)); }
};

void TestBookSearch::init()
{
    m_folder = std::make_unique<kirimo::test::StagedFolder>();
    QVERIFY(m_folder->isValid());
    QStringList may;
    for (int d = 1; d <= 31; ++d)
        may << QStringLiteral("%1日").arg(d);
    // Rows are indexed from 0, so index 22 holds the 23rd. The other rows keep only their day
    // label, which marks a day without an entry.
    may[22] = QStringLiteral("23日 Dentist ＡＢＣ医院");
    may[1] = QStringLiteral("2日 ぴあの の練習");
    write(QStringLiteral("2001年5月.dat"), may);
    QStringList june;
    for (int d = 1; d <= 30; ++d)
        june << QStringLiteral("%1日").arg(d);
    june[9] = QStringLiteral("10日 dentist again");
    write(QStringLiteral("2001年6月.dat"), june);
    write(QStringLiteral("2001年5月24日.dat"),
          {QStringLiteral("朝は雨"), QStringLiteral("午後に歯医者 room 12 の待合室で長く待った")});
    write(QStringLiteral("ToDo.dat"), {QStringLiteral("歯ブラシを買う"), QStringLiteral("Call the DENTIST")});
    write(QStringLiteral("ToDo2.dat"), {QStringLiteral("2001/05/01 12:00 ピアノの楽譜")});
}

void TestBookSearch::finds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // clang-format off
    QTest::newRow("case and width: newest first, then ToDo") << QStringLiteral("ｄｅｎｔｉｓｔ")
        << QStringList{QStringLiteral("2001/06/10 dentist again"), QStringLiteral("2001/05/23 Dentist ＡＢＣ医院"),
                       QStringLiteral("ToDo: Call the DENTIST")};
    QTest::newRow("full-width letters in the file") << QStringLiteral("abc")
        << QStringList{QStringLiteral("2001/05/23 Dentist ＡＢＣ医院")};
    // The label "12日" stands in both month files, yet neither 12th is expected: day labels are not
    // searched. The memo's lines are joined by a blank, which puts "12" at offset 16. The expected
    // excerpt starts at offset 4, twelve characters earlier, with an ellipsis for what was cut.
    QTest::newRow("digits of either width, memo part shown") << QStringLiteral("１２")
        << QStringList{QStringLiteral("2001/05/24 — …午後に歯医者 room 12 の待合室で長く待った"),
                       QStringLiteral("ToDo 済: 2001/05/01 12:00 ピアノの楽譜")};
    QTest::newRow("kana as typed: hiragana is not katakana") << QStringLiteral("ぴあの")
        << QStringList{QStringLiteral("2001/05/02 ぴあの の練習")};
    QTest::newRow("katakana") << QStringLiteral("ピアノ")
        << QStringList{QStringLiteral("ToDo 済: 2001/05/01 12:00 ピアノの楽譜")};
    // The match is at the very start, so nothing is cut before it. Two matched characters and the
    // twelve after them end the excerpt at "roo".
    QTest::newRow("a memo line") << QStringLiteral("朝は")
        << QStringList{QStringLiteral("2001/05/24 — 朝は雨 午後に歯医者 roo…")};
    QTest::newRow("nothing") << QStringLiteral("xyz") << QStringList();
    QTest::newRow("blanks find nothing") << QStringLiteral("  ") << QStringList();
    // clang-format on
}

void TestBookSearch::finds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    BookSearch search;
    search.load(m_folder->dataFolder());
    QStringList got;
    for (const SearchHit &hit : search.search(text))
        got << hit.rowText();
    // Compares the whole list, so a missing hit, an extra one or a different order fails.
    QCOMPARE(got, rows);
}

// A sync tool's conflict copy, a backup and a file of another program are
// never taken for a day.
void TestBookSearch::onlyTheBooksOwnFiles()
{
    const QStringList other = {QStringLiteral("1日 secret")};
    write(QStringLiteral("2001年7月.sync-conflict-20010701-120000-ABCDEFG.dat"), other);
    write(QStringLiteral("2001年7月 (conflicted copy 2001-07-01).dat"), other);
    // Differs from the names init() writes only in the zero before the month.
    write(QStringLiteral("2001年07月.dat"), other);
    write(QStringLiteral("2001年13月.dat"), other);
    write(QStringLiteral("2001年2月30日.dat"), other);
    BookSearch search;
    search.load(m_folder->dataFolder());
    QVERIFY(search.search(QStringLiteral("secret")).isEmpty());
    // The four are 2 May, 23 May, 10 June and the memo of 24 May. The count would also reveal a
    // foreign file that was loaded without matching "secret".
    QCOMPARE(search.dayCount(), 4);
}

// What the schedule book holds but has not written yet is what is searched.
void TestBookSearch::memoryOverDisk()
{
    BookSearch search;
    search.load(m_folder->dataFolder());
    QStringList may;
    for (int d = 1; d <= 31; ++d)
        may << QStringLiteral("%1日").arg(d);
    may[4] = QStringLiteral("5日 typed just now");
    // Replaces the whole month as loaded, so this has to come after load().
    search.setMonthRows(2001, 5, may);
    // An empty memo takes the day's memo out of the search, though its file is still on disk.
    search.setMemo(QDate(2001, 5, 24), QString());
    QCOMPARE(search.search(QStringLiteral("typed")).size(), 1);
    QVERIFY(search.search(QStringLiteral("Dentist ＡＢＣ")).isEmpty()); // the 23rd's entry was erased
    QVERIFY(search.search(QStringLiteral("朝は")).isEmpty());
}

void TestBookSearch::windowShowsAndChooses()
{
    kirimo::SkinModel skin;
    auto *window = new kirimo::Formkensaku(skin);
    window->search().load(m_folder->dataFolder());
    window->load();
    QSignalSpy chosen(window, &kirimo::Formkensaku::dayChosen);
    auto *text = window->findChild<QLineEdit *>(QStringLiteral("Textkensaku"));
    auto *list = window->findChild<QListWidget *>(QStringLiteral("Listkensaku"));
    QVERIFY(text && list);
    QTest::keyClicks(text, QStringLiteral("dentist"));
    QCOMPARE(list->count(), 3);
    // The keys go to the text field, yet they move the list's selection. It starts on the first
    // hit, 10 June, so one Down reaches 23 May.
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toDate(), QDate(2001, 5, 23));
    // A ToDo item is no day: nothing to show.
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    delete window;
}

QTEST_MAIN(TestBookSearch)
#include "test_booksearch.moc"
