#include "scheduler/shell/skinwatch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace kirimo {

SkinWatch::SkinWatch(QObject *parent)
    : QObject(parent)
{
    m_later.setSingleShot(true);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SkinWatch::seen);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SkinWatch::seen);
    connect(&m_later, &QTimer::timeout, this, &SkinWatch::seen);
}

void SkinWatch::watch(const QString &folder, const QStringList &files)
{
    m_folder = folder;
    m_files = files;
    m_files.removeDuplicates();
    m_files.removeAll(QString());
    m_later.stop();
    rewatch();
    m_signature = signature();
}

timespec SkinWatch::stamp()
{
    // The clock the kernel dates file changes by: a change made after this
    // moment carries this time or a later one.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

void SkinWatch::watchSince(const QString &folder, const QStringList &files, const timespec &since)
{
    watch(folder, files);
    if (m_folder.isEmpty())
        return;
    auto after = [&since](const timespec &t) {
        return t.tv_sec > since.tv_sec || (t.tv_sec == since.tv_sec && t.tv_nsec >= since.tv_nsec);
    };
    // A file replaced, made or removed changes the folder; one written in
    // place or given other rights changes itself.
    QStringList paths{m_folder};
    for (const QString &name : std::as_const(m_files))
        paths << QDir(m_folder).filePath(name);
    for (const QString &path : std::as_const(paths)) {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && (after(st.st_mtim) || after(st.st_ctim))) {
            m_sinceTold.start();
            emit changed();
            return;
        }
    }
}

QString SkinWatch::signature() const
{
    // A file renamed over another is a new file: its times differ.
    QString s;
    for (const QString &name : m_files) {
        const QFileInfo info(QDir(m_folder).filePath(name));
        s += name + QLatin1Char('|') + QString::number(info.exists() ? info.size() : -1) + QLatin1Char('|')
             + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
             + QString::number(info.metadataChangeTime().toMSecsSinceEpoch()) + QLatin1Char('|')
             + QString::number(info.birthTime().toMSecsSinceEpoch()) + QLatin1Char('\n');
    }
    return s;
}

void SkinWatch::seen()
{
    if (m_folder.isEmpty())
        return;
    if (m_sinceTold.isValid() && m_sinceTold.elapsed() < kIntervalMs) {
        // Told a moment ago: once more when the interval is over.
        if (!m_later.isActive())
            m_later.start(int(kIntervalMs - m_sinceTold.elapsed()));
        return;
    }
    rewatch();
    const QString now = signature();
    if (now == m_signature)
        return;
    m_signature = now;
    m_sinceTold.start();
    emit changed();
}

void SkinWatch::rewatch()
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        return;
    m_watcher.addPath(m_folder);
    QStringList present;
    for (const QString &name : m_files) {
        const QString path = QDir(m_folder).filePath(name);
        if (QFileInfo(path).isFile())
            present << path;
    }
    if (!present.isEmpty())
        m_watcher.addPaths(present);
}

} // namespace kirimo
