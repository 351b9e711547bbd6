// The ToDo files without widgets: loading, the write order of each change,
// the completion stamp and what a failed write leaves behind.

#include "scheduler/todo/todolists.h"
#include "tests/support/fakeclock.h"
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QLocale>
#include <QTest>

using kirimo::TodoLists;
using kirimo::test::StagedFolder;

namespace {

// Stands for a file that isn't there, so that a table row can tell it from an empty file, which is
// QByteArray(). It works both ways: as input it means "do not write this file", as a result it
// means "no such file".
const QByteArray kMissing = QByteArrayLiteral("<missing>");
// 買い物 and "　全角空白 " (a full-width blank first, a blank last) in code page 932.
const QByteArray kKaimono = QByteArrayLiteral("\x94\x83\x82\xa2\x95\xa8");
// The first character is the bytes 0x81 0x40, and 0x40 is '@'; likewise 'p' is the second byte of
// a character. The blank at the end belongs to the text and must survive loading and writing.
const QByteArray kZenkaku = QByteArrayLiteral("\x81@\x91S\x8ap\x8b\xf3\x94\x92 ");

struct Fixture {
    StagedFolder folder;
    TodoLists lists{folder.dataFolder() + QStringLiteral("ToDo.dat"),
                    folder.dataFolder() + QStringLiteral("ToDo2.dat")};
    QStringList messages;

    // Writes the files first and then loads, so a test starts with lists that already match the
    // disk.
    Fixture(const QByteArray &open, const QByteArray &done)
    {
        if (open != kMissing)
            folder.writeData(QStringLiteral("ToDo.dat"), open);
        if (done != kMissing)
            folder.writeData(QStringLiteral("ToDo2.dat"), done);
        lists.load();
    }
    // Keeps the failed writes of a change, as a panel would tell them.
    bool did(const kirimo::ChangeResult &change)
    {
        // One change can fail on more than one file, so each error is kept; the tests count them
        // to see which writes were tried.
        for (const kirimo::WriteResult &r : change.failed)
            messages << r.error;
        // Tells whether the lists changed, not whether the files were written: it is true for a
        // change whose write failed.
        return change.changed;
    }
    QByteArray open() const { return file(QStringLiteral("ToDo.dat")); }
    QByteArray done() const { return file(QStringLiteral("ToDo2.dat")); }
    // Asks whether the file exists before reading it, because readData() gives the same empty
    // bytes for a missing file and an empty one.
    QByteArray file(const QString &name) const { return folder.hasData(name) ? folder.readData(name) : kMissing; }
};

} // namespace

class TestTodoLists : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each table row too, so no row sees a clock moved by another test. The 42 seconds
    // must not show up: completing an item now gives "05/03 09:05 ".
    void init() { m_clock.set(QDateTime(QDate(2001, 5, 3), QTime(9, 5, 42))); }

    void loading_data();
    void loading();
    void completing_data();
    void completing();
    void deleting_data();
    void deleting();
    void stamp_data();
    void stamp();
    void sameMinuteKeepsOrderAndStamp();
    void emptyTextAndEmptyItemChangeNothing();
    void failedDoneWriteKeepsItemOpenOnDisk();
    void failedOpenWriteIsRetriedByNextChange();

private:
    kirimo::test::FakeClock m_clock;
};

void TestTodoLists::loading_data()
{
    QTest::addColumn<QByteArray>("openFile");
    QTest::addColumn<QByteArray>("doneFile");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("done");
    // What ToDo.dat holds after "x" is added: the items come back byte for byte.
    QTest::addColumn<QByteArray>("openAfterAdd");

    QTest::newRow("both missing") << kMissing << kMissing << QStringList() << QStringList() << QByteArray("x\r\n");
    QTest::newRow("open missing, done present") << kMissing << QByteArray("05/03 09:05 a\r\n") << QStringList()
                                                << QStringList{"05/03 09:05 a"} << QByteArray("x\r\n");
    // A file of no bytes gives no items, not one empty item.
    QTest::newRow("empty files") << QByteArray() << QByteArray() << QStringList() << QStringList()
                                 << QByteArray("x\r\n");
    // An empty line counts as an item, so this file gives three rows and the line is written back
    // in its place.
    QTest::newRow("empty line in the middle") << QByteArray("a\r\n\r\nb\r\n") << kMissing << QStringList{"a", "", "b"}
                                              << QStringList() << QByteArray("a\r\n\r\nb\r\nx\r\n");
    QTest::newRow("last line without CR LF") << QByteArray("a\r\nb") << QByteArray("c") << QStringList{"a", "b"}
                                             << QStringList{"c"} << QByteArray("a\r\nb\r\nx\r\n");
    QTest::newRow("blanks and Japanese") << QByteArray(kKaimono + "\r\n  two  blanks \r\n" + kZenkaku + "\r\n")
                                         << kMissing
                                         << QStringList{QStringLiteral("買い物"), "  two  blanks ",
                                                        QStringLiteral("　全角空白 ")}
                                         << QStringList()
                                         << QByteArray(kKaimono + "\r\n  two  blanks \r\n" + kZenkaku + "\r\nx\r\n");
}

void TestTodoLists::loading()
{
    QFETCH(QByteArray, openFile);
    QFETCH(QByteArray, doneFile);
    Fixture f(openFile, doneFile);
    QTEST(f.lists.openItems(), "open");
    QTEST(f.lists.doneItems(), "done");
    // Loading creates nothing.
    QCOMPARE(f.open(), openFile);
    QCOMPARE(f.done(), doneFile);

    QVERIFY(f.did(f.lists.add(QStringLiteral("x"))));
    QFETCH(QByteArray, openAfterAdd);
    QCOMPARE(f.open(), openAfterAdd);
    QCOMPARE(f.done(), doneFile); // adding does not touch ToDo2.dat
    QVERIFY(f.messages.isEmpty());
}

void TestTodoLists::completing_data()
{
    QTest::addColumn<QByteArray>("openFile");
    QTest::addColumn<QByteArray>("doneFile");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("openAfter");
    QTest::addColumn<QByteArray>("doneAfter");

    // Completing the last open item removes the file, while deleting the last one leaves it empty;
    // deleting() checks that other case.
    QTest::newRow("last open item: ToDo.dat is deleted")
        << QByteArray(kKaimono + "\r\n") << kMissing << 0 << kMissing << QByteArray("05/03 09:05 " + kKaimono + "\r\n");
    // Index 1 is "b". It leaves "a" and "c" in their order and goes below "z" with the stamp of
    // the test clock.
    QTest::newRow("middle item, appended below the done items")
        << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("01/01 00:00 z\r\n") << 1 << QByteArray("a\r\nc\r\n")
        << QByteArray("01/01 00:00 z\r\n05/03 09:05 b\r\n");
}

void TestTodoLists::completing()
{
    QFETCH(QByteArray, openFile);
    QFETCH(QByteArray, doneFile);
    QFETCH(int, index);
    Fixture f(openFile, doneFile);
    QVERIFY(f.did(f.lists.complete(index)));
    QTEST(f.open(), "openAfter");
    QTEST(f.done(), "doneAfter");
}

void TestTodoLists::deleting_data()
{
    QTest::addColumn<bool>("doneList");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("openAfter");
    QTest::addColumn<QByteArray>("doneAfter");

    QTest::newRow("open item") << false << 0 << QByteArray("b\r\n") << QByteArray("05/03 09:05 c\r\n");
    QTest::newRow("done item") << true << 0 << QByteArray("a\r\nb\r\n") << QByteArray();
}

void TestTodoLists::deleting()
{
    QFETCH(bool, doneList);
    QFETCH(int, index);
    Fixture f("a\r\nb\r\n", "05/03 09:05 c\r\n");
    QVERIFY(f.did(doneList ? f.lists.removeDone(index) : f.lists.removeOpen(index)));
    QTEST(f.open(), "openAfter");
    QTEST(f.done(), "doneAfter");
    // Deleting down to nothing leaves an empty file, not a missing one.
    if (!doneList) {
        // "a" went first, so "b" has moved up to index 0.
        QVERIFY(f.did(f.lists.removeOpen(0)));
        QCOMPARE(f.open(), QByteArray());
    }
    // An index past the end or below zero is refused and reported as no change, whatever the lists
    // hold by now.
    QVERIFY(!f.did(f.lists.removeOpen(5)));
    QVERIFY(!f.did(f.lists.removeDone(-1)));
}

void TestTodoLists::stamp_data()
{
    // clang-format off
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("stamp");
    // The stamp ends with a blank, which parts it from the item's text.
    QTest::newRow("leading zeros") << QDateTime(QDate(2001, 5, 3), QTime(9, 5)) << "05/03 09:05 ";
    // The seconds are cut off, not rounded: 23:59:59 stays 23:59 and does not become midnight of
    // the next day.
    QTest::newRow("31 December, 24-hour") << QDateTime(QDate(2001, 12, 31), QTime(23, 59, 59)) << "12/31 23:59 ";
    QTest::newRow("midnight") << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << "02/29 00:00 ";
    // clang-format on
}

void TestTodoLists::stamp()
{
    QFETCH(QDateTime, when);
    // A locale with other separators must not change the stamp.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString got = TodoLists::completionStamp(when);
    // Put back before the comparison, because a failing QTEST leaves the function at once and the
    // German locale would stay on for later tests.
    QLocale::setDefault(before);
    QTEST(got, "stamp");
}

void TestTodoLists::sameMinuteKeepsOrderAndStamp()
{
    Fixture f("first\r\nsecond\r\nthird\r\n", kMissing);
    m_clock.set(QDateTime(QDate(2001, 12, 31), QTime(23, 59, 1)));
    QVERIFY(f.did(f.lists.complete(1)));
    // 23:59:01 plus 57 seconds is 23:59:58, still the same minute, so both items get equal stamps.
    m_clock.advanceMs(57'000);
    // "second" is gone, but "first" is still at index 0. The done file must show the order of
    // completing, not the order in the open list.
    QVERIFY(f.did(f.lists.complete(0)));
    QCOMPARE(f.done(), QByteArray("12/31 23:59 second\r\n12/31 23:59 first\r\n"));
    QCOMPARE(f.open(), QByteArray("third\r\n"));
}

void TestTodoLists::emptyTextAndEmptyItemChangeNothing()
{
    // The file starts with an empty line, so index 0 is the empty item, 1 is "a" and 2 is one past
    // the end.
    Fixture f("\r\na\r\n", kMissing);
    QVERIFY(!f.did(f.lists.add(QString())));
    QVERIFY(!f.did(f.lists.complete(0))); // the empty row from the file
    QVERIFY(!f.did(f.lists.complete(2)));
    QVERIFY(!f.did(f.lists.complete(-1)));
    QCOMPARE(f.lists.openItems(), (QStringList{"", "a"}));
    QCOMPARE(f.open(), QByteArray("\r\na\r\n"));
    QCOMPARE(f.done(), kMissing);
}

void TestTodoLists::failedDoneWriteKeepsItemOpenOnDisk()
{
    Fixture f("a\r\nb\r\n", kMissing);
    // A directory in the way makes the write fail even for root.
    QVERIFY(QDir().mkdir(f.folder.dataFolder() + QStringLiteral("ToDo2.dat")));

    // The change counts as done although its write fails: the item moves in memory and the disk
    // lags behind.
    QVERIFY(f.did(f.lists.complete(0)));
    QCOMPARE(f.lists.openItems(), QStringList{"b"});
    QCOMPARE(f.lists.doneItems(), QStringList{"05/03 09:05 a"});
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QStringLiteral("ToDo2.dat")));
    // ToDo.dat is held back, so "a" is still on disk.
    QCOMPARE(f.open(), QByteArray("a\r\nb\r\n"));

    QVERIFY(QDir().rmdir(f.folder.dataFolder() + QStringLiteral("ToDo2.dat")));
    // Adding concerns the open list alone, yet both files are brought up to date here, because the
    // completed "a" still waits to be written.
    QVERIFY(f.did(f.lists.add(QStringLiteral("c"))));
    QCOMPARE(f.done(), QByteArray("05/03 09:05 a\r\n"));
    QCOMPARE(f.open(), QByteArray("b\r\nc\r\n"));
    // The retry went through, so it adds no second message.
    QCOMPARE(f.messages.size(), 1);
}

void TestTodoLists::failedOpenWriteIsRetriedByNextChange()
{
    Fixture f("a\r\n", "05/03 09:05 z\r\n");
    // The file has to go first, since a directory cannot be made under a name already taken.
    f.folder.removeData(QStringLiteral("ToDo.dat"));
    QVERIFY(QDir().mkdir(f.folder.dataFolder() + QStringLiteral("ToDo.dat")));

    QVERIFY(f.did(f.lists.add(QStringLiteral("b"))));
    QCOMPARE(f.lists.openItems(), (QStringList{"a", "b"}));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QStringLiteral("ToDo.dat")));

    // Deleting a done item writes only ToDo2.dat by itself; the pending open
    // list goes with it.
    QVERIFY(QDir().rmdir(f.folder.dataFolder() + QStringLiteral("ToDo.dat")));
    QVERIFY(f.did(f.lists.removeDone(0)));
    QCOMPARE(f.done(), QByteArray());
    // Holds "b" as well, whose own write had failed earlier.
    QCOMPARE(f.open(), QByteArray("a\r\nb\r\n"));
    QCOMPARE(f.messages.size(), 1);
}

// Makes an application object without a GUI, which is enough here as no test touches a widget.
QTEST_GUILESS_MAIN(TestTodoLists)
#include "test_todolists.moc"
