// The single-instance lock against another local user. Without
// XDG_RUNTIME_DIR the lock used to fall back to the shared temporary folder
// under a predictable name: a lock file made there by someone else made
// Kirimo run unlocked without a word, and someone holding the lock and the
// socket made it exit at once. Kirimo is started here as an unprivileged
// user while this test (root) plays the other user.

#include "singleinstance.h"

#include <QDir>
#include <QFile>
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
enum Expect { OwnCacheFolder, TheRuntimeFolder, NoLock };

struct Outcome {
    bool ran = false;       // the first start runs
    bool secondRan = false; // a second start on the same folder runs too
    QString folder;
    QString problem;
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
                                  + '\n' + first.folder().toUtf8() + '\n' + first.problem().toUtf8() + '\n';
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
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || f.size() < 6)
        return {};
    Outcome o;
    o.ran = f[0] == "1";
    o.secondRan = f[1] == "1";
    o.mode = f[2].toInt();
    o.owner = uid_t(f[3].toUInt());
    o.folder = QString::fromUtf8(f[4]);
    o.problem = QString::fromUtf8(f[5]);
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
    void anotherUserCannotTakeTheLock_data()
    {
        // clang-format off
        QTest::addColumn<int>("trap");
        QTest::addColumn<int>("runtime");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("expect");
        QTest::newRow("another user's lock file in the shared folder") << int(ForeignLockFile) << int(NoRuntime) << "home" << int(OwnCacheFolder);
        QTest::newRow("another user holds the lock and answers") << int(ForeignLockHeld) << int(NoRuntime) << "home" << int(OwnCacheFolder);
        QTest::newRow("runtime folder others may write in") << int(ForeignLockHeld) << int(OpenRuntime) << "home" << int(OwnCacheFolder);
        QTest::newRow("the session's runtime folder") << int(ForeignLockHeld) << int(PrivateRuntime) << "home" << int(TheRuntimeFolder);
        QTest::newRow("no folder of the user's") << int(ForeignLockHeld) << int(NoRuntime) << "/nonexistent" << int(NoLock);
        // clang-format on
    }
    void anotherUserCannotTakeTheLock()
    {
        QFETCH(int, trap);
        QFETCH(int, runtime);
        QFETCH(QString, home);
        QFETCH(int, expect);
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
        QCOMPARE(o.owner, kUser);
        QCOMPARE(o.mode, 0700);
        if (expect == TheRuntimeFolder)
            QCOMPARE(o.folder, runtimeDir);
        else
            QCOMPARE(o.folder, home + "/.cache/kirimo");
    }

    // A later start hands its activation token to the running one, which
    // needs it to come forward where the compositor guards focus; what is no
    // token arrives as none.
    void laterStartPassesItsToken_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("received");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("token") << QStringLiteral("kwin-1234_TIME5678") << QStringLiteral("kwin-1234_TIME5678");
        QTest::newRow("control characters") << QStringLiteral("a\nb") << QString();
        QTest::newRow("too long") << QString(2000, QLatin1Char('t')) << QString();
    }
    void laterStartPassesItsToken()
    {
        QFETCH(QString, sent);
        QFETCH(QString, received);
        QTemporaryDir dir;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        QStringList asked;
        connect(&first, &SingleInstance::raiseRequested, this, [&](const QString &t) { asked << t; });
        SingleInstance second(dir.path());
        QVERIFY(!second.claim(sent));
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), received);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
