#include "shared/packagebuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kirimo {

namespace {
const QString kPrefix = QStringLiteral(".kirimo-build-");

// The process id in the name of a build folder (".kirimo-build-PID-XXXXXX",
// PID without leading zeros, XXXXXX six ASCII letters or digits), or 0.
// Checked by hand: a pattern would bring in the regular expression engine
// at every start for one folder listing.
qint64 buildPid(QStringView name)
{
    if (!name.startsWith(kPrefix))
        return 0;
    const QStringView rest = name.sliced(kPrefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 1 || dash > 10 || rest.size() - dash - 1 != 6 || rest.front() == u'0')
        return 0;
    qint64 pid = 0;
    for (const QChar c : rest.first(dash)) {
        if (c < u'0' || c > u'9')
            return 0;
        pid = pid * 10 + (c.unicode() - u'0');
    }
    for (const QChar c : rest.sliced(dash + 1)) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return 0;
    }
    return pid;
}

bool isRunning(qint64 pid)
{
    if (pid == ::getpid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
} // namespace

PackageBuild::PackageBuild(const QString &skinRoot)
    : m_root(skinRoot.endsWith(QLatin1Char('/')) ? skinRoot : skinRoot + QLatin1Char('/'))
    , m_dir(std::make_unique<QTemporaryDir>(m_root + kPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")))
{
    // QTemporaryDir makes it 0700; a package is read like any folder the
    // user makes.
    if (m_dir->isValid()) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0777 & ~mask);
    }
}

PackageBuild::~PackageBuild() = default;

bool PackageBuild::isValid() const { return m_dir && m_dir->isValid(); }

QString PackageBuild::path() const { return isValid() ? m_dir->path() + QLatin1Char('/') : QString(); }

PackageBuild::Published PackageBuild::publish(const QString &name, QString *why)
{
    if (!isValid())
        return Published::Failed;
    const QByteArray from = QFile::encodeName(m_dir->path());
    const QByteArray to = QFile::encodeName(m_root + name);
    // renameat2 with RENAME_NOREPLACE refuses any target, where rename(2)
    // would replace an empty folder.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        m_dir->setAutoRemove(false);
        m_dir.reset();
        return Published::Done;
    }
    const int err = errno;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(err));
    return err == EEXIST || err == ENOTEMPTY ? Published::Exists : Published::Failed;
}

bool isPackageBuildName(const QString &fileName) { return buildPid(fileName) > 0; }

int removePackageLeftovers(const QString &skinRoot)
{
    int removed = 0;
    const QDir root(skinRoot);
    const QStringList names = root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const qint64 pid = buildPid(name);
        if (pid <= 0 || isRunning(pid))
            continue;
        if (QDir(root.filePath(name)).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace kirimo
