// The data folder's watch: the names of conflict copies, and which changes
// of a held file are reported: another writer's (in place, by a rename as
// sync tools do, a delete, a new file), never the program's own writes.

#include "shared/conflictnames.h"
#include "shared/datawatch.h"
#include "shared/textfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace kirimo;

namespace {

// Checks the naming helpers as plain string functions, then drives DataWatch over real files in
// temporary folders. The tests of held files name a file to the watch, attach a spy and then
// change the disk. Changes made by writeOutside stand for another program, while writeBytes and
// removeFile stand for the program itself. An expected report is awaited with QTRY_COMPARE, and
// expected silence is given several settle times, as both need the event loop to run.
const QString kMonth = QStringLiteral("2026年12月.dat");

// Another program's write: a temporary file renamed into place, or the
// file rewritten where it is. Nothing here goes through the file layer.
void writeOutside(const QString &path, const QByteArray &bytes, bool inPlace = false)
{
    // The temporary file lies beside its target, so the rename stays within one file system.
    const QString target = inPlace ? path : path + QStringLiteral(".tmp");
    QFile f(target);
    // A failed check here leaves only this helper. The test is marked as failed, but its caller
    // carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    // Closing writes out what is buffered, so the rename brings in a complete file.
    f.close();
    // On POSIX systems std::rename replaces an existing target in one step, whereas QFile::rename
    // refuses when the target exists.
    if (!inPlace)
        QCOMPARE(std::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
}

} // namespace

class TestDataWatch : public QObject
{
    Q_OBJECT
private slots:
    void conflictCopyNames_data()
    {
        QTest::addColumn<QString>("name");
        // Empty means that the name is not a conflict copy.
        QTest::addColumn<QString>("original");
        // clang-format off
        QTest::newRow("Syncthing") << "2026年12月.sync-conflict-20261220-201530-ABCDEF7.dat" << "2026年12月.dat";
        QTest::newRow("Syncthing, memo") << "2026年12月20日.sync-conflict-20261220-201530-ABCDEF7.dat" << "2026年12月20日.dat";
        QTest::newRow("Dropbox") << "ToDo (Hana's conflicted copy 2026-12-20).dat" << "ToDo.dat";
        QTest::newRow("Nextcloud") << "Ala (conflicted copy 2026-12-20 201530).dat" << "Ala.dat";
        QTest::newRow("Kirimo") << "2026年12月 (競合 2026-12-20 2015).dat" << "2026年12月.dat";
        QTest::newRow("Kirimo, second in a minute") << "2026年12月 (競合 2026-12-20 2015 2).dat" << "2026年12月.dat";
        QTest::newRow("a data file") << "2026年12月.dat" << "";
        QTest::newRow("Syncthing's temporary file") << ".syncthing.2026年12月.dat.tmp" << "";
        QTest::newRow("the words alone") << "sync-conflict.dat" << "";
        // The word in brackets is not enough without a date and time, or a user's own file would
        // be taken for a copy.
        QTest::newRow("a memo about a conflict") << "2026年12月 (競合).dat" << "";
        // clang-format on
    }
    void conflictCopyNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, original);
        QCOMPARE(conflictOriginalName(name), original);
        // The two functions must agree: a name counts as a copy exactly when an original can be
        // derived from it.
        QCOMPARE(isConflictCopyName(name), !original.isEmpty());
    }

    void ownConflictNameIsKnownAsOne()
    {
        // Hour and minute below ten show the zero padding: 9:05 must become 0905.
        const QDateTime at(QDate(2026, 12, 20), QTime(9, 5));
        const QString copy = ownConflictName(QStringLiteral("2026年12月20日.dat"), at);
        QCOMPARE(copy, QStringLiteral("2026年12月20日 (競合 2026-12-20 0905).dat"));
        QCOMPARE(conflictOriginalName(copy), QStringLiteral("2026年12月20日.dat"));
        // The name made with a number is not spelled out here. What counts is that the original
        // can still be recovered from it.
        QCOMPARE(conflictOriginalName(ownConflictName(QStringLiteral("Yomelo.ini"), at, 3)),
                 QStringLiteral("Yomelo.ini"));
    }

    void describesTheDay()
    {
        // The day in the name decides between the two: with it the file is that day's memo,
        // without it the month's schedule.
        QCOMPARE(describeDataFile(QStringLiteral("2026年12月20日.dat")), QStringLiteral("2026年12月20日のメモ"));
        QCOMPARE(describeDataFile(QStringLiteral("2026年12月.dat")), QStringLiteral("2026年12月の予定"));
        QCOMPARE(describeDataFile(QStringLiteral("ToDo2.dat")), QStringLiteral("ToDo（完了）"));
    }

    void anotherWritersChangesAreReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("renamed into place") << "rename";
        QTest::newRow("written in place") << "in place";
        QTest::newRow("deleted") << "delete";
        QTest::newRow("made where there was none") << "create";
    }
    void anotherWritersChangesAreReported()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = folder + kMonth;
        // In the create row the file must still be absent when the watch starts to hold its name.
        if (how != QLatin1String("create"))
            writeOutside(path, "1日\r\n");
        DataWatch watch;
        watch.setFolder(folder);
        watch.hold(kMonth);
        // A spy records only signals sent after it is made, so it has to exist before the disk is
        // changed.
        QSignalSpy changed(&watch, &DataWatch::fileChanged);

        if (how == QLatin1String("delete"))
            QVERIFY(QFile::remove(path));
        else
            writeOutside(path, "1日 外から\r\n", how == QLatin1String("in place"));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), kMonth);
        // The signal carries the name, the new bytes and whether the file now exists. After a
        // delete only the name and the flag are checked.
        QCOMPARE(changed.at(0).at(2).toBool(), how != QLatin1String("delete"));
        if (how != QLatin1String("delete"))
            QCOMPARE(changed.at(0).at(1).toByteArray(), QByteArray("1日 外から\r\n"));

        // The file that came in is watched in its turn, also for a write in
        // place, of which the folder hears nothing.
        writeOutside(path, "1日 また\r\n", true);
        // In the delete row this write makes the file anew, so a name must stay held while its
        // file is gone. A surplus report of the first change would land at index 1 and fail the
        // byte comparison.
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(1).toByteArray(), QByteArray("1日 また\r\n"));
    }

    // The system reports the program's own writes too, and may report them
    // after the user has typed on: the bytes decide, not the report.
    void ownWritesAreNotReported()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        DataWatch watch;
        watch.setFolder(folder);
        watch.hold(kMonth);
        QSignalSpy changed(&watch, &DataWatch::fileChanged);
        QVERIFY(writeBytes(folder + kMonth, "1日 こちら\r\n"));
        watch.checkNow();
        // Two writes and a delete follow with no wait between them, so reports that arrive during
        // the wait below find only the last content on disk.
        QVERIFY(writeBytes(folder + kMonth, "1日 こちらで\r\n"));
        QVERIFY(removeFile(folder + kMonth));
        QVERIFY(writeBytes(folder + kMonth, "1日 こちらで再び\r\n"));
        // Silence cannot be awaited, so the test gives a late report three settle times to show up
        // before it counts.
        QTest::qWait(3 * DataWatch::kSettleMs);
        watch.checkNow();
        QCOMPARE(changed.count(), 0);
        // Another writer bringing the same bytes changes nothing either.
        writeOutside(folder + kMonth, "1日 こちらで再び\r\n");
        QTest::qWait(3 * DataWatch::kSettleMs);
        QCOMPARE(changed.count(), 0);
    }

    void filesNotHeldAreNotReported()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        DataWatch watch;
        watch.setFolder(folder);
        watch.hold(kMonth);
        // Releasing has to undo the hold completely, and before the file first appears.
        watch.release(kMonth);
        QSignalSpy changed(&watch, &DataWatch::fileChanged);
        writeOutside(folder + kMonth, "1日\r\n");
        // A file in the watched folder whose name was never held must stay silent as well.
        writeOutside(folder + QStringLiteral("2026年11月.dat"), "1日\r\n");
        QTest::qWait(3 * DataWatch::kSettleMs);
        QCOMPARE(changed.count(), 0);
    }

    void conflictCopiesAreReportedOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString first = QStringLiteral("2026年12月.sync-conflict-20261220-201530-ABCDEF7.dat");
        // Written before the watch knows the folder, so this copy can only be found by a scan, not
        // by a change.
        writeOutside(folder + first, "1日 あちら\r\n");
        DataWatch watch;
        watch.setFolder(folder);
        QSignalSpy found(&watch, &DataWatch::conflictCopiesFound);
        watch.scanConflictCopies();
        // Compared without waiting, so the scan has to send its signal before it returns.
        QCOMPARE(found.count(), 1);
        QCOMPARE(found.at(0).at(0).toStringList(), QStringList{first});

        // Our own copy was told when it was made; other files are no copies.
        const QString own = QStringLiteral("2026年12月 (競合 2026-12-20 2016).dat");
        // Marked before the file exists. In the other order a scan could come between the two and
        // report the program's own copy.
        watch.markReported(own);
        writeOutside(folder + own, "x");
        writeOutside(folder + QStringLiteral("2026年12月.dat"), "1日\r\n");
        QTest::qWait(3 * DataWatch::kSettleMs);
        QCOMPARE(found.count(), 1);

        const QString second = QStringLiteral("ToDo (conflicted copy 2026-12-20 201700).dat");
        writeOutside(folder + second, "x\r\n");
        QTRY_COMPARE(found.count(), 2);
        // The second report lists only the new copy, although the first one is still in the
        // folder.
        QCOMPARE(found.at(1).at(0).toStringList(), QStringList{second});
        // The watch only tells of copies. Removing or merging them here would take another
        // writer's version from the user.
        QVERIFY(QFile::exists(folder + first) && QFile::exists(folder + second));
    }
};

QTEST_GUILESS_MAIN(TestDataWatch)
#include "test_datawatch.moc"
