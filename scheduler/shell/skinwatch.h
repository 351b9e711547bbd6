#pragma once
// Watches the package folder of the skin in use, so that Kirimo follows a
// skin while its author edits it. set.ini and the pictures are replaced
// whole (written beside and renamed over), so a change shows on the folder;
// only a change of a file the skin names counts (a temporary file being
// written beside does not). The first change is told at once, later ones at
// most once per interval.

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <ctime>

namespace kirimo {

class SkinWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;

    explicit SkinWatch(QObject *parent = nullptr);
    // Watches `files` (bare names) of the package `folder` from now on;
    // an empty folder: nothing.
    void watch(const QString &folder, const QStringList &files);
    // The file system's clock now: taken before a package is read, it dates
    // what that reading saw.
    static timespec stamp();
    // As watch(), and tells at once when the folder or one of the files has
    // changed since `since` (a stamp()): a watch set up a while after the
    // package was read still sees what changed meanwhile.
    void watchSince(const QString &folder, const QStringList &files, const timespec &since);
    QString folder() const { return m_folder; }

signals:
    void changed();

private:
    void seen();
    void rewatch();
    QString signature() const;

    QFileSystemWatcher m_watcher;
    QTimer m_later;
    QElapsedTimer m_sinceTold;
    QString m_folder;
    QStringList m_files;
    QString m_signature;
};

} // namespace kirimo
