// The rules every file of both programs is read and replaced by.

#include "shared/safefile.h"
#include "shared/textfile.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kirimo;
using kirimo::test::fileBytes;
using kirimo::test::writeFile;

namespace {

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

ino_t inode(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A process number that ran and is gone.
pid_t deadPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    // What is at the path decides: a file is read, nothing is normal, the
    // rest is refused at once (a FIFO or a device would block or never end).
    void readsOnlyRegularFilesUnderTheCap_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bytes");
        using S = FileRead::Status;
        // clang-format off
        QTest::newRow("regular file")         << "file"     << int(S::Read)    << QByteArray("a\r\n");
        QTest::newRow("empty file")           << "empty"    << int(S::Read)    << QByteArray();
        QTest::newRow("file at the cap")      << "cap"      << int(S::Read)    << QByteArray(64, 'x');
        QTest::newRow("link to a file")       << "link"     << int(S::Read)    << QByteArray("a\r\n");
        QTest::newRow("nothing")              << "missing"  << int(S::Missing) << QByteArray();
        QTest::newRow("dangling link")        << "dangling" << int(S::Missing) << QByteArray();
        QTest::newRow("over the cap")         << "over"     << int(S::Refused) << QByteArray();
        QTest::newRow("FIFO")                 << "fifo"     << int(S::Refused) << QByteArray();
        QTest::newRow("link to /dev/zero")    << "zero"     << int(S::Refused) << QByteArray();
        QTest::newRow("link to /dev/null")    << "null"     << int(S::Refused) << QByteArray();
        QTest::newRow("unreadable file")      << "noread"   << int(S::Refused) << QByteArray();
        // clang-format on
    }
    void readsOnlyRegularFilesUnderTheCap()
    {
        QFETCH(QString, what);
        QFETCH(int, status);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ToDo.dat"));
        const QByteArray p = QFile::encodeName(path);
        if (what == "file" || what == "empty" || what == "cap") {
            QVERIFY(writeFile(path, bytes));
        } else if (what == "link") {
            QVERIFY(writeFile(dir.filePath("real"), bytes));
            QVERIFY(QFile::link(dir.filePath("real"), path));
        } else if (what == "dangling") {
            QVERIFY(QFile::link(dir.filePath("none"), path));
        } else if (what == "over") {
            QVERIFY(writeFile(path, QByteArray(65, 'x')));
        } else if (what == "fifo") {
            QCOMPARE(::mkfifo(p.constData(), 0600), 0);
        } else if (what == "zero" || what == "null") {
            QVERIFY(QFile::link("/dev/" + what, path));
        } else if (what == "noread") {
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            QVERIFY(writeFile(path, "a\r\n"));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        QElapsedTimer t;
        t.start();
        const FileRead r = readDataFile(path, 64);
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.bytes, bytes);
        if (r.refused()) {
            // A sentence naming the file, then the reason.
            const QStringList lines = r.error.split('\n');
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines.first().contains(QDir::toNativeSeparators(path)));
            QCOMPARE(lines.last(), r.reason);
            QVERIFY(!r.reason.isEmpty());
        } else {
            QVERIFY(r.error.isEmpty());
        }
    }

    // A link at the target (swapped in after the file was read) is replaced
    // itself; what it points at is never written.
    void replacesALinkAndNeverWritesThroughIt()
    {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("bashrc"));
        QVERIFY(writeFile(victim, "mine\n"));
        QVERIFY(QDir().mkpath(dir.filePath("skin/s")));
        const QString path = dir.filePath(QStringLiteral("skin/s/set.ini"));
        QVERIFY(QFile::link(victim, path));
        QVERIFY(writeLines(path, {QStringLiteral("back.bmp")}));
        QCOMPARE(fileBytes(victim), QByteArray("mine\n"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(fileBytes(path), QByteArray("back.bmp\r\n"));
        // Deleting removes a link itself too.
        QVERIFY(QFile::link(victim, dir.filePath("skin/s/Ala.dat")));
        QVERIFY(removeFile(dir.filePath("skin/s/Ala.dat")));
        QCOMPARE(fileBytes(victim), QByteArray("mine\n"));
        QCOMPARE(filesIn(dir.filePath("skin/s")), QStringList{"set.ini"});
    }

    // Equal bytes leave the file as it is (a sync tool sees no change); other
    // bytes replace it, with its mode kept.
    void writesOnlyWhatDiffers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("2001年5月.dat"));
        QVERIFY(writeFile(path, "1\x93\xfa\r\n"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const ino_t before = inode(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        QVERIFY(replaceFile(path, "1\x93\xfa\r\n"));
        QCOMPARE(inode(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QVERIFY(replaceFile(path, "2\x93\xfa\r\n"));
        QVERIFY(inode(path) != before);
        QCOMPARE(fileBytes(path), QByteArray("2\x93\xfa\r\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
    }

    // IfMissing never replaces anything, a link included.
    void ifMissingReplacesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ピッ.wav"));
        QVERIFY(replaceFile(path, "new", Replace::IfMissing));
        QCOMPARE(fileBytes(path), QByteArray("new"));
        QVERIFY(!replaceFile(path, "other", Replace::IfMissing));
        QCOMPARE(fileBytes(path), QByteArray("new"));
        QVERIFY(QFile::link(dir.filePath("none"), dir.filePath("link")));
        QVERIFY(!replaceFile(dir.filePath("link"), "other", Replace::IfMissing));
        QVERIFY(QFileInfo(dir.filePath("link")).isSymLink());
        QCOMPARE(filesIn(dir.path()).size(), 2);
    }

    // Only the temporary files of a program that is gone go (this one's own
    // number counts as gone: it saves nothing while it cleans up).
    void removesOnlyItsOwnLeftovers()
    {
        QTemporaryDir dir;
        const QString dead = QString::number(deadPid());
        const QString alive = QString::number(::getppid());
        const QString own = QString::number(::getpid());
        const QStringList gone{".ToDo.dat.kirimo-save-" + dead + "-a1B2c3", ".set.ini.kirimo-save-" + own + "-zzzzzz"};
        const QStringList kept{"ToDo.dat",
                               ".ToDo.dat.kirimo-save-" + alive + "-a1B2c3",
                               ".ToDo.dat.kirimo-save-" + dead + "-a1B2c",
                               ".ToDo.dat.seed-a1B2c3",
                               "ToDo.dat.kirimo-save-" + dead + "-a1B2c3",
                               ".ToDo.dat.kirimo-save-x-a1B2c3",
                               ".ToDo.dat.kirimo-save-" + dead + "-a1B2c3d",
                               "..kirimo-save-" + dead + "-a1B2c3"};
        for (const QString &name : gone + kept)
            QVERIFY(writeFile(dir.filePath(name), "x"));
        QVERIFY(QDir().mkpath(dir.filePath(".Ala.dat.kirimo-save-" + dead + "-folder")));
        QCOMPARE(removeLeftovers(dir.path()), int(gone.size()));
        QStringList left = filesIn(dir.path());
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
        QVERIFY(QFileInfo(dir.filePath(".Ala.dat.kirimo-save-" + dead + "-folder")).isDir());
        for (const QString &name : gone)
            QVERIFY(isSaveTemporaryName(name));
    }

    // A large file reads back byte for byte, whole or its head, in room of
    // its own size: a 64 MiB list must not take twice that while it is held.
    void readsALargeFileInRoomOfItsSize()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytes(9 * 1024 * 1024 + 123, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 4099);
        const QString path = dir.filePath("ToDo.dat");
        QVERIFY(replaceFile(path, bytes).ok);

        // The room starts on a huge page (2 MiB), and holds the rest of the
        // last one: not twice the file.
        constexpr qsizetype kHugePage = 2 * 1024 * 1024;
        auto roomOfItsSize = [&](const QByteArray &read) {
            return quintptr(read.constData()) % kHugePage == 0 && read.capacity() <= bytes.size() + 3 * kHugePage + 1;
        };
        const FileRead whole = readDataFile(path, kListFileMaxBytes);
        QCOMPARE(whole.status, FileRead::Status::Read);
        QVERIFY(whole.whole);
        QVERIFY(whole.bytes == bytes);
        QVERIFY(roomOfItsSize(whole.bytes));

        const FileRead head = readDataFile(path, kListFileMaxBytes, 5 * 1024 * 1024 + 1);
        QVERIFY(!head.whole);
        QVERIFY(head.bytes == bytes.first(5 * 1024 * 1024 + 1));

        // Room asked for in huge pages, and bytes moved into them later
        // (also a slice that starts and ends between huge pages), read back
        // as they were, and the bytes around them are left alone.
        const FileRead huge = readDataFile(path, kListFileMaxBytes, -1, ReadRoom::HugePages);
        QVERIFY(huge.bytes == bytes);
        QVERIFY(roomOfItsSize(huge.bytes));
        holdInHugePages(whole.bytes);
        QVERIFY(whole.bytes == bytes);
        holdInHugePages(QByteArray::fromRawData(whole.bytes.constData() + 4097, whole.bytes.size() - 8191));
        holdInHugePages(QByteArray());
        QVERIFY(whole.bytes == bytes);
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
