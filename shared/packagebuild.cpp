#include "shared/packagebuild.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

const QRegularExpression &buildName()
{
    static const QRegularExpression re(QStringLiteral("^\\.kirimo-build-([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    return re;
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

bool isPackageBuildName(const QString &fileName) { return buildName().match(fileName).hasMatch(); }

int removePackageLeftovers(const QString &skinRoot)
{
    int removed = 0;
    const QDir root(skinRoot);
    const QStringList names = root.entryList({kPrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = buildName().match(name);
        if (!m.hasMatch() || isRunning(m.captured(1).toLongLong()))
            continue;
        if (QDir(root.filePath(name)).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace kirimo
