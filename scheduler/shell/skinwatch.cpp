#include "skinwatch.h"

#include <QDir>

namespace kirimo {

SkinWatch::SkinWatch(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kIntervalMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SkinWatch::seen);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SkinWatch::seen);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        rewatch();
        emit changed();
    });
}

void SkinWatch::watch(const QString &folder)
{
    m_folder = folder;
    m_settle.stop();
    rewatch();
}

void SkinWatch::seen()
{
    // The first change starts the interval; those within it join it.
    if (!m_settle.isActive())
        m_settle.start();
}

void SkinWatch::rewatch()
{
    // A file renamed over another is a new file: it is watched anew.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        return;
    m_watcher.addPath(m_folder);
    QStringList files;
    for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot))
        files << QDir(m_folder).filePath(name);
    if (!files.isEmpty())
        m_watcher.addPaths(files);
}

} // namespace kirimo
