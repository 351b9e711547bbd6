// The single-instance lock against another local user. Without
// XDG_RUNTIME_DIR a lock in the shared temporary folder under a predictable
// name would let someone else's lock file make Kirimo run unlocked without a
// word, and someone holding the lock and the socket make it exit at once.
// Kirimo is started here as an unprivileged user while this test (root)
// plays the other user.

#include "shared/platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kirimo;

namespace {

constexpr uid_t kUser = 65534; // who starts Kirimo

enum Trap { NoTrap, ForeignLockFile, ForeignLockHeld };
enum Runtime { NoRuntime, OpenRuntime, PrivateRuntime };
enum Expect { OwnCacheFolder, TheRuntimeFolder, NoLock, TheDataFolder };

struct Outcome {
    bool ran = false;       // the first start runs
    bool secondRan = false; // a second start on the same folder runs too
    QString folder;
    QString problem;
    QString lockFile;
    int mode = 0;
    uid_t owner = 0;
};

QByteArray path8(const QString &p) { return QFile::encodeName(p); }

// Two starts of Kirimo on the data folder `data`, as kUser, in a child process.
Outcome startTwice(const QString &data, const QString &home, const QString &tmp, const QString &runtime)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0)
            ::_exit(3);
        ::setenv("HOME", path8(home).constData(), 1);
        ::setenv("TMPDIR", path8(tmp).constData(), 1);
        ::unsetenv("XDG_CACHE_HOME");
        if (runtime.isEmpty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", path8(runtime).constData(), 1);
        SingleInstance first(data);
        const bool ran = first.claim();
        SingleInstance second(data);
        const bool secondRan = second.claim();
        struct stat st = {};
        ::lstat(path8(first.folder()).constData(), &st);
        const QByteArray report = QByteArray::number(ran) + '\n' + QByteArray::number(secondRan) + '\n'
                                  + QByteArray::number(int(st.st_mode & 07777)) + '\n' + QByteArray::number(st.st_uid)
                                  + '\n' + first.folder().toUtf8() + '\n' + first.problem().toUtf8() + '\n'
                                  + first.lockFile().toUtf8() + '\n';
        [[maybe_unused]] const auto n = ::write(out[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray report;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        report.append(buf, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const QList<QByteArray> f = report.split('\n');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || f.size() < 7)
        return {};
    Outcome o;
    o.ran = f[0] == "1";
    o.secondRan = f[1] == "1";
    o.mode = f[2].toInt();
    o.owner = uid_t(f[3].toUInt());
    o.folder = QString::fromUtf8(f[4]);
    o.problem = QString::fromUtf8(f[5]);
    o.lockFile = QString::fromUtf8(f[6]);
    return o;
}

int listeningSocket(const QString &path)
{
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray p = path8(path);
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0)
        return -1;
    ::chmod(p.constData(), 0777);
    return fd;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    // "Kirimoで試す" sends a folder name; anything but one clean line naming
    // a folder (no folder part, not "." or "..", valid UTF-8) reads as nothing.
    void trySkinMessageIsReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("name"); // empty: refused
        // clang-format off
        QTest::newRow("a name") << SingleInstance::trySkinMessage(QStringLiteral("夜 Night")) << QStringLiteral("夜 Night");
        QTest::newRow("no line end") << QByteArray("try-skin Night") << QString();
        QTest::newRow("two lines") << QByteArray("try-skin Night\nOther\n") << QString();
        QTest::newRow("other word") << QByteArray("show-skin Night\n") << QString();
        QTest::newRow("empty name") << QByteArray("try-skin \n") << QString();
        QTest::newRow("parent") << QByteArray("try-skin ..\n") << QString();
        QTest::newRow("dot") << QByteArray("try-skin .\n") << QString();
        QTest::newRow("folder part") << QByteArray("try-skin ../x\n") << QString();
        QTest::newRow("absolute") << QByteArray("try-skin /etc\n") << QString();
        QTest::newRow("backslash") << QByteArray("try-skin a\\b\n") << QString();
        QTest::newRow("NUL") << QByteArray("try-skin a\0b\n", 13) << QString();
        QTest::newRow("CR") << QByteArray("try-skin a\r\n") << QString();
        QTest::newRow("bad UTF-8") << QByteArray("try-skin \xff\xfe\n") << QString();
        QTest::newRow("256 bytes") << QByteArray("try-skin ") + QByteArray(256, 'a') + '\n' << QString();
        // clang-format on
    }
    void trySkinMessageIsReadStrictly()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, name);
        const std::optional<QString> read = SingleInstance::readTrySkinMessage(message);
        QCOMPARE(read.value_or(QString()), name);
    }

    // A later start's token rides before its message; a token that could
    // change what the running one sends on (a blank, a line end, a control
    // character, too long) is not sent and not read, and the message stays.
    void launchTokenRidesBeforeTheMessage_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("sent"); // the token as it is read back; empty: none
        const QByteArray longest(255, 'a');
        // clang-format off
        QTest::newRow("startup id") << QByteArray("kirimo-1-host-2_TIME345") << QByteArray("kirimo-1-host-2_TIME345");
        QTest::newRow("none") << QByteArray() << QByteArray();
        QTest::newRow("255 bytes") << longest << longest;
        QTest::newRow("256 bytes") << longest + 'a' << QByteArray();
        QTest::newRow("blank") << QByteArray("a b") << QByteArray();
        QTest::newRow("line end") << QByteArray("a\ntry-skin x") << QByteArray();
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray();
        QTest::newRow("not ASCII") << QByteArray("\xe5\xa4\x9c") << QByteArray();
        // clang-format on
    }
    void launchTokenRidesBeforeTheMessage()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, sent);
        const QByteArray message = SingleInstance::trySkinMessage(QStringLiteral("夜"));
        for (const QByteArray &m : {message, QByteArray()}) {
            const auto [readMessage, readToken] = SingleInstance::readRequest(SingleInstance::request(m, token));
            QCOMPARE(readToken, sent);
            QCOMPARE(readMessage, m);
        }
        // A peer that writes a bad token line itself: the token is dropped.
        if (sent.isEmpty() && !token.isEmpty() && !token.contains('\n')) {
            const auto [readMessage, readToken] = SingleInstance::readRequest("launch-token " + token + '\n' + message);
            QVERIFY(readToken.isEmpty());
            QCOMPARE(readMessage, message);
        }
    }

    // The message crosses the socket to the running one; a peer that sends
    // more than a message may hold is dropped, one that sends nothing only
    // asks it to come forward.
    void messageReachesTheRunningOne()
    {
        QTemporaryDir runtime;
        QVERIFY(::chmod(path8(runtime.path()).constData(), 0700) == 0);
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", path8(runtime.path()));
        auto restore = qScopeGuard([&] {
            if (before.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", before);
        });
        QTemporaryDir data;
        SingleInstance running(data.path());
        QVERIFY(running.claim());
        QSignalSpy messages(&running, &SingleInstance::messageReceived);
        QSignalSpy raises(&running, &SingleInstance::raiseRequested);

        SingleInstance later(data.path());
        QVERIFY(!later.claim(SingleInstance::trySkinMessage(QStringLiteral("Night")), "launcher-7_TIME42"));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toByteArray(), QByteArray("try-skin Night\n"));
        QCOMPARE(raises.size(), 1);
        QCOMPARE(raises.first().first().toByteArray(), QByteArray("launcher-7_TIME42"));

        SingleInstance flood(data.path());
        QVERIFY(!flood.claim(QByteArray(SingleInstance::kMaxMessageBytes + 1, 'x')));
        SingleInstance plain(data.path());
        QVERIFY(!plain.claim());
        QTRY_COMPARE(raises.size(), 2);
        QTest::qWait(50);
        QCOMPARE(raises.size(), 2);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(raises.last().first().toByteArray(), QByteArray());
    }

    void anotherUserCannotTakeTheLock_data()
    {
        // clang-format off
        QTest::addColumn<int>("trap");
        QTest::addColumn<int>("runtime");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("expect");
        QTest::addColumn<bool>("dataWritable"); // by the user who starts Kirimo
        QTest::newRow("another user's lock file in the shared folder") << int(ForeignLockFile) << int(NoRuntime) << "home" << int(OwnCacheFolder) << false;
        QTest::newRow("another user holds the lock and answers") << int(ForeignLockHeld) << int(NoRuntime) << "home" << int(OwnCacheFolder) << false;
        QTest::newRow("runtime folder others may write in") << int(ForeignLockHeld) << int(OpenRuntime) << "home" << int(OwnCacheFolder) << false;
        QTest::newRow("the session's runtime folder") << int(ForeignLockHeld) << int(PrivateRuntime) << "home" << int(TheRuntimeFolder) << false;
        QTest::newRow("no folder of the user's") << int(ForeignLockHeld) << int(NoRuntime) << "/nonexistent" << int(NoLock) << false;
        // Without a runtime folder or a home there is still a lock: two
        // starts would overwrite each other's saves. The data folder is what
        // must not be shared, so its lock lies in it wherever it can.
        QTest::newRow("no folder of the user's, data folder writable") << int(ForeignLockHeld) << int(NoRuntime) << "/nonexistent" << int(TheDataFolder) << true;
        QTest::newRow("runtime folder, data folder writable") << int(ForeignLockHeld) << int(PrivateRuntime) << "home" << int(TheDataFolder) << true;
        // clang-format on
    }
    void anotherUserCannotTakeTheLock()
    {
        QFETCH(int, trap);
        QFETCH(int, runtime);
        QFETCH(QString, home);
        QFETCH(int, expect);
        QFETCH(bool, dataWritable);
        if (::geteuid() != 0)
            QSKIP("needs root, to start Kirimo as a second, unprivileged user");
        if (expect == NoLock && QFileInfo::exists(QStringLiteral("/run/user/%1").arg(kUser)))
            QSKIP("this machine has a runtime folder for the test user");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(::chmod(path8(dir.path()).constData(), 0755) == 0);
        const QString data = dir.filePath("data");  // the data folder the lock is for
        const QString shared = dir.filePath("tmp"); // the shared temporary folder
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(shared));
        if (dataWritable)
            QVERIFY(::chown(path8(data).constData(), kUser, kUser) == 0);
        QVERIFY(::chmod(path8(shared).constData(), 01777) == 0);
        if (home == "home") {
            home = dir.filePath("home");
            QVERIFY(QDir().mkpath(home));
            QVERIFY(::chown(path8(home).constData(), kUser, kUser) == 0);
        }
        // Where Qt looks for a runtime folder without XDG_RUNTIME_DIR, taken
        // by the other user.
        QVERIFY(QDir().mkpath(shared + "/runtime-nobody"));
        QVERIFY(::chmod(path8(shared + "/runtime-nobody").constData(), 0777) == 0);

        const QString key = SingleInstance::keyFor(data);
        int heldLock = -1;
        int socket = -1;
        if (trap == ForeignLockFile) {
            QFile f(shared + '/' + key + ".lock");
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        } else if (trap == ForeignLockHeld) {
            heldLock = ::open(path8(shared + '/' + key + ".lock").constData(), O_RDWR | O_CREAT, 0666);
            QVERIFY(heldLock >= 0 && ::fchmod(heldLock, 0666) == 0 && ::flock(heldLock, LOCK_EX) == 0);
            socket = listeningSocket(shared + '/' + key + ".sock");
            QVERIFY(socket >= 0);
        }
        QString runtimeDir;
        if (runtime != NoRuntime) {
            runtimeDir = dir.filePath("run");
            QVERIFY(QDir().mkpath(runtimeDir));
            QVERIFY(::chown(path8(runtimeDir).constData(), kUser, kUser) == 0);
            QVERIFY(::chmod(path8(runtimeDir).constData(), runtime == OpenRuntime ? 0777 : 0700) == 0);
        }

        const Outcome o = startTwice(data, home, shared, runtimeDir);
        if (heldLock >= 0)
            ::close(heldLock);
        if (socket >= 0)
            ::close(socket);
        QVERIFY2(o.ran, "Kirimo did not run");
        if (expect == NoLock) {
            QVERIFY(o.folder.isEmpty());
            QVERIFY2(!o.problem.isEmpty(), "ran unlocked without saying so");
            return;
        }
        QVERIFY2(!o.secondRan, "a second start ran beside the first: no lock");
        QCOMPARE(o.problem, QString());
        if (expect == TheDataFolder) {
            QCOMPARE(o.lockFile, data + "/.kirimo.lock");
            if (runtime == PrivateRuntime)
                QCOMPARE(o.folder, runtimeDir); // where it can be asked to come forward
            return;
        }
        QCOMPARE(o.lockFile, o.folder + '/' + key + ".lock");
        QCOMPARE(o.owner, kUser);
        QCOMPARE(o.mode, 0700);
        if (expect == TheRuntimeFolder)
            QCOMPARE(o.folder, runtimeDir);
        else
            QCOMPARE(o.folder, home + "/.cache/kirimo");
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
