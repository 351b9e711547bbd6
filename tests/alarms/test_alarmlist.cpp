// Ala.dat without widgets: loading, the file after each change, the schedule
// following the rows, a failed write kept for the next change, and a load
// in the background taken in before anything changes the rows.

#include "scheduler/alarms/alarmlist.h"
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QTest>
#include <QTimeZone>

using namespace kirimo;
using kirimo::test::StagedFolder;

namespace {

const QByteArray kMissing = QByteArrayLiteral("<missing>");

struct Fixture {
    StagedFolder folder;
    AlarmList alarms{folder.dataFolder() + QStringLiteral("Ala.dat")};

    explicit Fixture(const QByteArray &file)
    {
        if (file != kMissing)
            folder.writeData(QStringLiteral("Ala.dat"), file);
        alarms.load();
    }
    QByteArray file() const
    {
        return folder.hasData(QStringLiteral("Ala.dat")) ? folder.readData(QStringLiteral("Ala.dat")) : kMissing;
    }
};

QDateTime at(int h, int m, int s) { return QDateTime(QDate(2001, 5, 23), QTime(h, m, s), QTimeZone::utc()); }

} // namespace

class TestAlarmList : public QObject
{
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void scheduleFollowsTheRows();
    void failedWriteIsKeptForTheNextChange();
    void backgroundLoadComesInBeforeAnyChange_data();
    void backgroundLoadComesInBeforeAnyChange();
    void backgroundLoadStartedLater();
    void longRowsAreReadAsTheyWereAndSavedAsBefore();
};

void TestAlarmList::changes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QString>("added");      // empty: no row added
    QTest::addColumn<QList<int>>("removed"); // positions removed after the add
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QByteArray>("after");

    const QString daily = QStringLiteral("毎日　 7:00　朝");
    const QByteArray dailyBytes = QByteArrayLiteral("\x96\x88\x93\xfa\x81\x40 7:00\x81\x40\x92\xa9\r\n");
    QTest::newRow("missing file: no rows, created by the first add")
        << kMissing << QStringList() << daily << QList<int>() << true << dailyBytes;
    // Hand-made lines, a blank one, a byte that is no character and a last
    // line without its line end come back unchanged.
    QTest::newRow("hand-made lines are kept byte for byte")
        << QByteArray("x y\r\n\r\n\x81\r\nlast") << QStringList{"x y", "", QString(QChar(0xF781)), "last"} << daily
        << QList<int>() << true << QByteArray("x y\r\n\r\n\x81\r\nlast\r\n" + dailyBytes);
    QTest::newRow("remove the middle row") << QByteArray("a\r\nb\r\nc\r\n") << QStringList{"a", "b", "c"} << QString()
                                           << QList<int>{1} << true << QByteArray("a\r\nc\r\n");
    QTest::newRow("remove several in any order")
        << QByteArray("a\r\nb\r\nc\r\nd\r\n") << QStringList{"a", "b", "c", "d"} << QString() << QList<int>{0, 2}
        << true << QByteArray("b\r\nd\r\n");
    QTest::newRow("remove the row just added") << QByteArray("a\r\n") << QStringList{"a"} << QStringLiteral("b")
                                               << QList<int>{1} << true << QByteArray("a\r\n");
    QTest::newRow("removing the only row leaves an empty file")
        << QByteArray("a\r\n") << QStringList{"a"} << QString() << QList<int>{0} << true << QByteArray();
    QTest::newRow("no such row: nothing changes, nothing is written")
        << kMissing << QStringList() << QString() << QList<int>{0, -1} << false << kMissing;
}

void TestAlarmList::changes()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, added);
    QFETCH(QList<int>, removed);
    QFETCH(bool, changed);
    Fixture f(before);
    QTEST(f.alarms.rows(), "loaded");
    QCOMPARE(f.file(), before); // loading creates nothing

    QStringList expected = f.alarms.rows();
    if (!added.isEmpty()) {
        const ChangeResult r = f.alarms.add(added);
        QVERIFY(r.changed && r.failed.isEmpty());
        expected.append(added);
    }
    if (!removed.isEmpty()) {
        const ChangeResult r = f.alarms.removeRows(removed);
        QCOMPARE(r.changed, changed);
        QVERIFY(r.failed.isEmpty());
        std::sort(removed.begin(), removed.end(), std::greater<int>());
        for (int i : removed) {
            if (i >= 0 && i < expected.size())
                expected.removeAt(i);
        }
    }
    QCOMPARE(f.alarms.rows(), expected);
    QTEST(f.file(), "after");
    QVERIFY(!f.alarms.pending());
}

void TestAlarmList::scheduleFollowsTheRows()
{
    Fixture f(encodeLines(
        {QStringLiteral("毎日　12:00　a"), QStringLiteral("一回　12:01　b"), QStringLiteral("毎日　12:02　c")}));
    f.alarms.schedule().start(at(11, 59, 59));
    QVERIFY(f.alarms.removeAt(0));
    QVERIFY(f.alarms.add(QStringLiteral("毎日　12:03　d")));
    // Positions name the rows as they are now; the removed row rings no more.
    QStringList rang;
    for (int i : f.alarms.schedule().tick(at(12, 3, 30)))
        rang.append(f.alarms.rows().at(i));
    QCOMPARE(rang, (QStringList{QStringLiteral("一回　12:01　b"), QStringLiteral("毎日　12:02　c"),
                                QStringLiteral("毎日　12:03　d")}));
}

void TestAlarmList::failedWriteIsKeptForTheNextChange()
{
    Fixture f(kMissing);
    // A folder where the file should be: the replacement cannot be renamed onto it.
    QVERIFY(QDir().mkpath(f.folder.dataFolder() + "Ala.dat/inside"));
    const ChangeResult failed = f.alarms.add(QStringLiteral("a"));
    QVERIFY(failed.changed);
    QCOMPARE(failed.failed.size(), 1);
    QVERIFY(failed.failed.first().error.contains(QStringLiteral("Ala.dat")));
    QVERIFY(f.alarms.pending());
    QCOMPARE(f.alarms.rows(), QStringList{"a"});

    QVERIFY(QDir(f.folder.dataFolder() + "Ala.dat").removeRecursively());
    const ChangeResult next = f.alarms.add(QStringLiteral("b"));
    QVERIFY(next.changed && next.failed.isEmpty());
    QVERIFY(!f.alarms.pending());
    QCOMPARE(f.file(), QByteArray("a\r\nb\r\n"));
}

void TestAlarmList::backgroundLoadComesInBeforeAnyChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("threadStarted"); // else the change reads the file itself
    QTest::addColumn<QStringList>("after");
    // clang-format off
    QTest::newRow("add") << "add" << true << QStringList{"毎日　12:00　a", "一回　12:01　b", "毎日　12:03　d"};
    QTest::newRow("remove") << "remove" << true << QStringList{"一回　12:01　b"};
    // The clock started before the rows came: what fell due since rings.
    QTest::newRow("tick") << "tick" << true << QStringList{"毎日　12:00　a"};
    QTest::newRow("add, thread not started") << "add" << false << QStringList{"毎日　12:00　a", "一回　12:01　b", "毎日　12:03　d"};
    QTest::newRow("tick, thread not started") << "tick" << false << QStringList{"毎日　12:00　a"};
    // clang-format on
}

void TestAlarmList::backgroundLoadComesInBeforeAnyChange()
{
    QFETCH(QString, change);
    QFETCH(bool, threadStarted);
    Fixture f(encodeLines({QStringLiteral("毎日　12:00　a"), QStringLiteral("一回　12:01　b")}));
    f.alarms.loadInBackground(threadStarted);
    f.alarms.startSchedule(at(11, 59, 59));
    if (change == "add") {
        QVERIFY(f.alarms.add(QStringLiteral("毎日　12:03　d")));
    } else if (change == "remove") {
        QVERIFY(f.alarms.removeAt(0));
    } else {
        QStringList rang;
        for (int i : f.alarms.schedule().tick(at(12, 1, 30)))
            rang.append(f.alarms.rows().at(i));
        QCOMPARE(rang, (QStringList{QStringLiteral("毎日　12:00　a"), QStringLiteral("一回　12:01　b")}));
        QVERIFY(f.alarms.removeRows({1}));
    }
    QFETCH(QStringList, after);
    QCOMPARE(f.alarms.rows(), after);
    QCOMPARE(f.file(), encodeLines(after));
}

// A read whose thread starts later ends by itself once started, and a
// settle() after that takes its rows in.
void TestAlarmList::backgroundLoadStartedLater()
{
    Fixture f(encodeLines({QStringLiteral("毎日　12:00　a")}));
    f.alarms.loadInBackground(false);
    QVERIFY(f.alarms.loading().isValid() && !f.alarms.loading().isFinished());
    f.alarms.startLoading();
    QTRY_VERIFY(f.alarms.loading().isFinished());
    QCOMPARE(f.alarms.rowCount(), 0);
    f.alarms.settle();
    QCOMPARE(f.alarms.rows(), QStringList{QStringLiteral("毎日　12:00　a")});
}

void TestAlarmList::longRowsAreReadAsTheyWereAndSavedAsBefore()
{
    // Long rows are held undecoded; what they read as, ring as and are saved
    // as must be what decoded rows give.
    const qsizetype longBytes = AlarmList::kUndecodedRowBytes + 1;
    const QByteArray memo = QByteArray("\x82\xa0").repeated(longBytes / 2); // あ...
    const QList<QByteArray> lines{
        "a",
        QByteArray("\x96\x88\x93\xfa\x81\x40"
                   "12:00\x81\x40")
            + memo, // 毎日　12:00　あ...
        // A code Windows writes otherwise (U+2170 is written FA 40): the save
        // changes it, as it did for a decoded row.
        QByteArray("\xee\xef") + QByteArray(longBytes, 'x'),
        // A lead byte without its trail at the end stays a byte of its own.
        QByteArray(longBytes, 'y') + "\x81",
        "b",
    };
    Fixture f(lines.join("\r\n") + "\n");
    QStringList decoded;
    for (const QByteArray &l : lines)
        decoded.append(decodeCp932(l));
    QCOMPARE(f.alarms.rowCount(), int(decoded.size()));
    QCOMPARE(f.alarms.rows(), decoded);
    for (int i = 0; i < decoded.size(); ++i) {
        QCOMPARE(f.alarms.row(i), decoded.at(i));
        const QString head = f.alarms.rowHead(i, 100);
        QVERIFY(decoded.at(i).startsWith(head.left(100)));
        QVERIFY(head.size() >= qMin(decoded.at(i).size(), qsizetype(100)));
    }

    f.alarms.schedule().start(at(11, 59, 59));
    QCOMPARE(f.alarms.schedule().tick(at(12, 0, 1)), QList<int>{1});

    QVERIFY(f.alarms.add(QStringLiteral("c")));
    QVERIFY(f.alarms.removeAt(0));
    decoded.append(QStringLiteral("c"));
    decoded.removeAt(0);
    QCOMPARE(f.alarms.rows(), decoded);
    QCOMPARE(f.file(), encodeLines(decoded));
    QVERIFY(f.file().contains(QByteArray("\xfa\x40") + 'x'));
}

QTEST_GUILESS_MAIN(TestAlarmList)
#include "test_alarmlist.moc"
