#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kirimo {

QString SingleInstance::keyFor(const QString &dataFolder)
{
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? dataFolder : canonical).toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    return QStringLiteral("kirimo-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_key(keyFor(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_dir + QLatin1Char('/') + m_key + QStringLiteral(".sock")).constData());
    }
}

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
} // namespace

bool SingleInstance::listen()
{
    const QString path = m_dir + QLatin1Char('/') + m_key + QStringLiteral(".sock");
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // We hold the lock, so a socket file left there is a dead one's.
    ::unlink(addr.sun_path);
    const mode_t old = ::umask(077); // only this user may ask us to come forward
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // A connection is the request itself; nothing needs to be read.
        bool asked = false;
        for (int c; (c = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(c);
            asked = true;
        }
        if (asked)
            emit raiseRequested();
    });
    return true;
}

bool SingleInstance::claim()
{
    // The lock lives outside the data folder, which may be missing or read-only.
    m_dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (m_dir.isEmpty() || !QDir().mkpath(m_dir))
        m_dir = QDir::tempPath();
    // An advisory lock held by the open file: the kernel drops it when the
    // process ends in any way, so no lock is ever left stale.
    const QByteArray lockPath = QFile::encodeName(m_dir + QLatin1Char('/') + m_key + QStringLiteral(".lock"));
    m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return true; // no place for a lock: run rather than not at all
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
            listen();
            return true;
        }
        if (askRunningToRaise())
            return false;
        // The other one is still starting (lock taken, server not yet listening).
        QThread::msleep(100);
    }
    // Held by a process that does not answer: do not run a second copy on the same files.
    return false;
}

bool SingleInstance::askRunningToRaise()
{
    sockaddr_un addr;
    if (!socketAddress(m_dir + QLatin1Char('/') + m_key + QStringLiteral(".sock"), addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace kirimo
