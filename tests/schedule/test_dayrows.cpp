// The schedule book's rules and its files, without widgets.
#include "scheduler/schedule/dayfiles.h"
#include "scheduler/schedule/dayrows.h"
#include "shared/textfile.h"
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QTest>

using namespace kirimo;
using kirimo::test::StagedFolder;

namespace {

// Checks the text rules of the day rows and the files that DayFiles reads and writes. The first
// tests call the rule functions directly, with no folder. The later ones stage a folder of their
// own, hand it to a DayFiles through setDataFolder before they load or save, and compare the bytes
// on disk. Expected files mostly come from the same encodeCp932 helper, so a few checks spell out
// raw bytes to pin the encoding itself.
QString repeat(const QString &s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Every line gets its CR LF, the last one too, so an empty string in the list becomes a bare line
// break and an empty list gives no bytes.
QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += encodeCp932(l) + "\r\n";
    return out;
}

const QString kEmoji = QStringLiteral("\U0001F600"); // one character, two UTF-16 units

} // namespace

class TestDayRows : public QObject
{
    Q_OBJECT
private slots:
    void entryOfRow_data();
    void entryOfRow();
    void monthLengths_data();
    void monthLengths();
    void fileNames();
    void monthLinesFromFile_data();
    void monthLinesFromFile();

    void newMonthFileHoldsUntouchedRows_data();
    void newMonthFileHoldsUntouchedRows();
    void saveKeepsExtraLines();
    void memoFiles_data();
    void memoFiles();
    void emptyMemoDeletesOnlyItsFile();
    void failedWriteIsToldKeptAndRetried();
};

void TestDayRows::entryOfRow_data()
{
    // clang-format off
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("entry");
    const QString forty = repeat(QStringLiteral("予"), 40);
    QTest::newRow("untouched") << "3日" << "";
    QTest::newRow("typed and erased") << "3日 " << "";
    QTest::newRow("one digit") << "3日 会議" << "会議";
    QTest::newRow("two digits, same entry") << "13日 会議" << "会議";
    // Only the blanks before the entry go; the one inside it stays.
    QTest::newRow("leading blanks go") << "5日    歯医者 10時" << "歯医者 10時";
    QTest::newRow("no blank after 日") << "5日歯医者" << "歯医者";
    QTest::newRow("40 on day 9") << "9日 " + forty << forty;
    QTest::newRow("40 on day 19") << "19日 " + forty << forty;
    // The limit counts the entry's characters, not the row's, so a two-digit day leaves the same
    // room: 表 is the 41st and is cut.
    QTest::newRow("cut to 40") << "19日 " + forty + "表" << forty;
    // 39 letters and the emoji make 40 characters but 41 UTF-16 units. Cutting by units would
    // leave half a pair; cutting by characters drops just the b.
    QTest::newRow("pair counts once") << "1日 " + repeat("a", 39) + kEmoji + "b" << repeat("a", 39) + kEmoji;
    QTest::newRow("pair never split") << "1日 " + repeat(kEmoji, 41) << repeat(kEmoji, 40);
    QTest::newRow("empty line") << "" << "";
    // clang-format on
}

void TestDayRows::entryOfRow()
{
    QFETCH(QString, row);
    QFETCH(QString, entry);
    QCOMPARE(kirimo::entryOfRow(row), entry);
}

void TestDayRows::monthLengths_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    // fileDays is the number of day lines in the month's file and depends on the month alone;
    // shownDays also needs the year. They differ only for February in a common year, 29 against
    // 28.
    QTest::addColumn<int>("fileDays");
    QTest::addColumn<int>("shownDays");
    QTest::newRow("Feb common") << 2001 << 2 << 29 << 28;
    QTest::newRow("Feb leap") << 2004 << 2 << 29 << 29;
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    QTest::newRow("Feb 1900 common") << 1900 << 2 << 29 << 28;
    QTest::newRow("Feb 2000 leap") << 2000 << 2 << 29 << 29;
    for (int m : {4, 6, 9, 11})
        QTest::addRow("month %d", m) << 2001 << m << 30 << 30;
    for (int m : {1, 3, 5, 7, 8, 10, 12})
        QTest::addRow("month %d", m) << 2001 << m << 31 << 31;
}

void TestDayRows::monthLengths()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, fileDays);
    QFETCH(int, shownDays);
    QCOMPARE(fileDayCount(month), fileDays);
    QCOMPARE(shownDayCount(year, month), shownDays);
}

void TestDayRows::fileNames()
{
    // Month and day are written without a leading zero.
    QCOMPARE(monthFileName(2001, 5), QStringLiteral("2001年5月.dat"));
    QCOMPARE(monthFileName(2010, 12), QStringLiteral("2010年12月.dat"));
    QCOMPARE(memoFileName(2001, 5, 23), QStringLiteral("2001年5月23日.dat"));
    QCOMPARE(memoFileName(2010, 10, 1), QStringLiteral("2010年10月1日.dat"));
}

void TestDayRows::monthLinesFromFile_data()
{
    // clang-format off
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("lines");

    QStringList april;
    for (int d = 1; d <= 30; ++d)
        april << untouchedRow(d);
    QTest::newRow("missing") << false << QStringList() << 4 << april;

    QStringList short3 = {"1日 a", "2日 b", "3日 c"};
    QStringList filled = short3;
    for (int d = 4; d <= 30; ++d)
        filled << untouchedRow(d);
    QTest::newRow("cut short: untouched rows, no other day's text") << true << short3 << 4 << filled;

    QStringList longer = april;
    // Day d sits at index d - 1, so this is the 30th.
    longer[29] = "30日 end";
    // The empty line between the two must survive as well: 30 rows and 3 extras come back as 33
    // lines.
    longer << "extra one" << "" << "extra three";
    QTest::newRow("extra lines kept after the rows") << true << longer << 4 << longer;

    QStringList feb28;
    for (int d = 1; d <= 28; ++d)
        feb28 << untouchedRow(d);
    // The fill goes by the file's day count, so it takes no year and adds the 29th in any
    // February.
    QTest::newRow("February gets its 29th line") << true << feb28 << 2 << (feb28 + QStringList{"29日"});
    // clang-format on
}

void TestDayRows::monthLinesFromFile()
{
    QFETCH(bool, exists);
    QFETCH(QStringList, file);
    QFETCH(int, month);
    QFETCH(QStringList, lines);
    // nullopt stands for a month without a file, which is not the same as a file with no lines;
    // the file column is ignored then.
    const std::optional<QStringList> in = exists ? std::optional<QStringList>(file) : std::nullopt;
    QCOMPARE(monthLines(in, month), lines);
}

void TestDayRows::newMonthFileHoldsUntouchedRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("lines");
    QTest::newRow("February of a common year") << 2001 << 2 << 29;
    QTest::newRow("April") << 2001 << 4 << 30;
    QTest::newRow("August") << 2001 << 8 << 31;
}

void TestDayRows::newMonthFileHoldsUntouchedRows()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, lines);
    StagedFolder dir;
    DayFiles files;
    files.setDataFolder(dir.dataFolder());
    const DayFiles::LoadedMonth loaded = files.loadMonth(year, month);
    QStringList expected;
    for (int d = 1; d <= lines; ++d)
        expected << untouchedRow(d);
    // A missing month reads as its untouched rows and is not created.
    QVERIFY(!loaded.stored);
    QCOMPARE(loaded.lines, expected);
    QVERIFY(!dir.hasData(monthFileName(year, month)));
    // Saving at this level writes even untouched rows. Keeping merely viewed months off the disk
    // is up to the caller, as the MonthBook tests check.
    QVERIFY(files.saveMonth(year, month, loaded.lines));
    QCOMPARE(dir.readData(monthFileName(year, month)), crlf(expected));
}

void TestDayRows::saveKeepsExtraLines()
{
    StagedFolder dir;
    QStringList file;
    for (int d = 1; d <= 29; ++d)
        file << untouchedRow(d);
    // 2001 has no such day, so the line is not shown, but its text must still survive a save.
    file[28] = "29日 閏日だけの予定";
    file << "手で足した行";
    dir.writeData(monthFileName(2001, 2), crlf(file));

    DayFiles files;
    files.setDataFolder(dir.dataFolder());
    QStringList lines = files.loadMonth(2001, 2).lines;
    QCOMPARE(lines, file);
    lines[0] = "1日 表示"; // 0x955C: a trail byte that is a backslash
    QVERIFY(files.saveMonth(2001, 2, lines));
    file[0] = "1日 表示";
    const QByteArray bytes = dir.readData(monthFileName(2001, 2));
    QCOMPARE(bytes, crlf(file));
    // Spelled out in raw bytes, since the comparison above rests on encodeCp932 for its expected
    // side.
    QVERIFY(bytes.startsWith(QByteArray("1\x93\xfa \x95\x5c\x8e\xa6\r\n")));
}

void TestDayRows::memoFiles_data()
{
    // clang-format off
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("one line") << "予定" << QByteArray("\x97\x5c\x92\xe8\r\n");
    // The text after the last line break counts as a line, here an empty one, and each line gets
    // its own CR LF. Loading must therefore drop exactly one final line break, or the memo would
    // grow or shrink with each round trip.
    QTest::newRow("three lines, last empty") << "a\nb\n" << QByteArray("a\r\nb\r\n\r\n");
    // Two empty lines, so two line breaks. This keeps it apart from an empty memo, which has no
    // file.
    QTest::newRow("only a line break") << "\n" << QByteArray("\r\n\r\n");
    QTest::newRow("blank lines inside") << "a\n\n\nb" << QByteArray("a\r\n\r\n\r\nb\r\n");
    // clang-format on
}

void TestDayRows::memoFiles()
{
    QFETCH(QString, memo);
    QFETCH(QByteArray, bytes);
    StagedFolder dir;
    DayFiles files;
    files.setDataFolder(dir.dataFolder());
    QVERIFY(files.saveMemo(2001, 5, 23, memo));
    QCOMPARE(dir.readData("2001年5月23日.dat"), bytes);
    QCOMPARE(files.loadMemo(2001, 5, 23), memo);
}

void TestDayRows::emptyMemoDeletesOnlyItsFile()
{
    StagedFolder dir;
    dir.writeData("2001年5月23日.dat", "x\r\n");
    dir.writeData("2001年6月23日.dat", "y\r\n");
    DayFiles files;
    files.setDataFolder(dir.dataFolder());
    // An empty text removes the file instead of writing an empty one. The June memo has the same
    // day number and shows that the month counts too.
    QVERIFY(files.saveMemo(2001, 5, 23, QString()));
    QVERIFY(!dir.hasData("2001年5月23日.dat"));
    QVERIFY(dir.hasData("2001年6月23日.dat"));
    QVERIFY(files.saveMemo(2001, 5, 23, QString())); // already gone: no error
    QCOMPARE(files.loadMemo(2001, 5, 23), QString());
}

void TestDayRows::failedWriteIsToldKeptAndRetried()
{
    StagedFolder dir;
    // A folder where the file should be: the replacement cannot be renamed onto it.
    QVERIFY(QDir().mkpath(dir.dataFolder() + "2001年5月23日.dat/inside"));
    DayFiles files;
    files.setDataFolder(dir.dataFolder());

    const WriteResult failed = files.saveMemo(2001, 5, 23, "まだ書けない");
    QVERIFY(!failed);
    QVERIFY(failed.error.contains("2001年5月23日.dat"));
    QVERIFY(files.hasPendingWrites());
    // The disk holds only a folder under that name, so this text can come only from the write
    // still waiting in memory.
    QCOMPARE(files.loadMemo(2001, 5, 23), QStringLiteral("まだ書けない"));

    // With the folder gone the name is free, but nothing is written until the next save.
    QVERIFY(QDir(dir.dataFolder() + "2001年5月23日.dat").removeRecursively());
    // The next save of any file writes the waiting one too.
    QVERIFY(files.saveMemo(2001, 5, 24, "次の日"));
    QVERIFY(!files.hasPendingWrites());
    QCOMPARE(dir.readData("2001年5月23日.dat"), encodeCp932("まだ書けない") + "\r\n");
}

QTEST_GUILESS_MAIN(TestDayRows)
#include "test_dayrows.moc"
