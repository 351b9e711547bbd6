// The lock is an advisory lock on a file in the data folder, the channel a
// local socket in a folder of this user's that nobody else may write in
// (mode 0700, not a link): anywhere else another local user could answer in
// our place.

#include "shared/platform/singleinstance.h"

#include "shared/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kirimo {

struct SingleInstance::Lock {
    int lockFd = -1;
    int listenFd = -1;
    QString socketPath;

    ~Lock()
    {
        // The socket goes before the lock, so that it is never a successor's.
        if (listenFd >= 0) {
            ::close(listenFd);
            ::unlink(QFile::encodeName(socketPath).constData());
        }
        if (lockFd >= 0)
            ::close(lockFd);
    }
};

namespace {

bool socketAddress(const QString &path, sockaddr_un &addr)
{
    const QByteArray p = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (size_t(p.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    return true;
}

QString socketPath(const QString &dir, const QString &key)
{
    return dir + QLatin1Char('/') + key + QStringLiteral(".sock");
}

// A listening socket at `path`, or -1.
int listenAt(const QString &path)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // We hold the lock, so a socket file left there is a dead one's.
    ::unlink(addr.sun_path);
    const mode_t old = ::umask(077); // only this user may ask us to come forward
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool askRunningToRaise(const QString &path, const QByteArray &message)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    for (qsizetype sent = 0; ok && sent < message.size();) {
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        sent += n > 0 ? n : 0;
    }
    ::close(fd);
    return ok;
}

bool isPrivateFolder(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The session's runtime folder, /run/user/UID, or else a folder of our own in
// the user's cache folder (made when missing): the first that is this user's,
// mode 0700 and not a link. Empty when there is none.
QString lockFolder(const QString &key)
{
    sockaddr_un addr;
    auto usable = [&](const QString &dir) {
        return QDir::isAbsolutePath(dir) && isPrivateFolder(dir) && socketAddress(socketPath(dir, key), addr);
    };
    for (const QString &dir :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/%1").arg(::geteuid())}) {
        if (usable(dir))
            return dir;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QString own = cache + QStringLiteral("/kirimo");
    const QByteArray p = QFile::encodeName(own);
    if (::mkdir(p.constData(), 0700) != 0 && errno == EEXIST) {
        // Ours from an earlier run: keep it closed to others.
        struct stat st;
        if (::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            ::chmod(p.constData(), 0700);
    }
    return usable(own) ? own : QString();
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
    , m_key(keyFor(dataFolder))
    , m_lock(std::make_unique<Lock>())
{}

SingleInstance::~SingleInstance() = default;

void SingleInstance::readConnection(int fd)
{
    // Read as it comes, without waiting in the event loop; a peer that sends
    // too much, or nothing and never closes, is dropped.
    struct Connection {
        int fd;
        QByteArray received;
        bool done = false;
    };
    auto c = std::make_shared<Connection>(Connection{fd, {}});
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    auto finish = [this, notifier, c](bool deliver) {
        if (c->done)
            return;
        c->done = true;
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(c->fd);
        if (!deliver)
            return;
        const auto [message, token] = readRequest(c->received);
        emit raiseRequested(token);
        if (!message.isEmpty())
            emit messageReceived(message);
    };
    QTimer::singleShot(2000, notifier, [finish] { finish(false); });
    auto readSome = [finish, c] {
        char buffer[256];
        while (!c->done) {
            const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c->received.append(buffer, n);
                if (c->received.size() > kMaxMessageBytes)
                    finish(false);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return; // more to come
            } else {
                finish(n == 0); // closed: the message is whole
            }
        }
    };
    connect(notifier, &QSocketNotifier::activated, notifier, readSome);
    readSome();
}

bool SingleInstance::claim(const QByteArray &message, const QByteArray &launchToken)
{
    // The channel lives outside the data folder, in a folder only this user
    // may write in (anyone else could answer in our place).
    m_folder = lockFolder(m_key);
    // The lock belongs where the files it guards are: in the data folder
    // itself it holds for every start on that folder, whatever runtime folder
    // each has (or none, for a user without a home). Only someone who may
    // write the data anyway can take it. A data folder that cannot be
    // written is never written to; the private folder then holds the lock.
    const bool inData = folderWritable(m_dataFolder);
    if (!inData && m_folder.isEmpty()) {
        m_problem =
            QStringLiteral("二重起動を防ぐロックを作れませんでした（自分だけが書き込めるフォルダーがありません）。"
                           "Kirimo を同時に二つ起動しないでください。");
        return true; // run rather than not at all, but say so
    }
    m_lockFile = inData ? QDir(m_dataFolder).filePath(QStringLiteral(".kirimo.lock"))
                        : m_folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
    // An advisory lock held by the open file: the kernel drops it when the
    // process ends in any way, so no lock is ever left stale. Opened for
    // writing, mode 0600: a user who may only read the folder cannot take
    // it. A FIFO or device there is refused without waiting.
    const QByteArray lockPath = QFile::encodeName(m_lockFile);
    m_lock->lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st;
    if (m_lock->lockFd >= 0 && (::fstat(m_lock->lockFd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(m_lock->lockFd);
        m_lock->lockFd = -1;
        errno = EINVAL;
    }
    if (m_lock->lockFd < 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        m_problem = QStringLiteral(
                        "二重起動を防ぐロックを作れませんでした（%1: %2）。Kirimo を同時に二つ起動しないでください。")
                        .arg(QDir::toNativeSeparators(m_lockFile), why);
        m_lockFile.clear();
        return true;
    }
    const QString sock = socketPath(m_folder, m_key);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::flock(m_lock->lockFd, LOCK_EX | LOCK_NB) == 0) {
            if (m_folder.isEmpty())
                return true; // locked, only without a way to be asked forward
            m_lock->listenFd = listenAt(sock);
            if (m_lock->listenFd < 0)
                return true;
            m_lock->socketPath = sock;
            auto *notifier = new QSocketNotifier(m_lock->listenFd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this] {
                // A connection is the request; what it sends before closing
                // is a message besides.
                for (int c; (c = ::accept4(m_lock->listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;)
                    readConnection(c);
            });
            return true;
        }
        if (!m_folder.isEmpty() && askRunningToRaise(sock, request(message, launchToken)))
            return false;
        // The other one is still starting (lock taken, server not yet listening).
        QThread::msleep(100);
    }
    // Held by a process that does not answer: do not run a second copy on the same files.
    return false;
}

} // namespace kirimo
