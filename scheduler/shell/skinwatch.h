#pragma once
// Watches the package folder of the skin in use, so that Kirimo follows a
// skin while its author edits it: set.ini and the pictures are replaced
// whole (written beside and renamed over), so a change is seen on the
// folder itself as well as on the files. Changes that come close together
// give one signal, at most one per interval.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace kirimo {

class SkinWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;

    explicit SkinWatch(QObject *parent = nullptr);
    // Watches `folder` (a package folder) from now on; empty: nothing.
    void watch(const QString &folder);
    QString folder() const { return m_folder; }

signals:
    void changed();

private:
    void seen();
    void rewatch();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_folder;
};

} // namespace kirimo
