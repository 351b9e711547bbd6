#pragma once
// Watches the data folder for changes made by others (a sync tool bringing
// another computer's edit, an editor) to the files the program holds, and
// for the conflict copies sync tools leave there.
//
// Only the held files and the folder itself are watched: a handful of
// inotify watches however many years of files the folder holds, and nothing
// runs until the system reports a change. A change is checked a moment later
// (a sync tool writes a temporary file and renames it), by the file's status
// first and its bytes only when the status moved. The program's own writes
// are not changes: every write and delete of the file layer is noted here
// (noteOwnWrite), so a file that holds what the program last wrote or read
// is left alone, also when the system's report of that write comes late.

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

namespace kirimo {

class DataWatch : public QObject
{
    Q_OBJECT
public:
    // How long after the system's report the files are looked at.
    static constexpr int kSettleMs = 250;

    explicit DataWatch(QObject *parent = nullptr);
    ~DataWatch() override;

    // The folder (ending with '/'); the held files are dropped. Empty stops.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    // Reports changes of `name` from now on. `readNow`: the program has just
    // read the file; its bytes are taken as what the program holds. Without
    // it (a file read later, or not at all yet) any change of its status
    // counts as a change.
    void hold(const QString &name, bool readNow = true);
    void release(const QString &name);
    QStringList heldFiles() const { return m_known.keys(); }

    // Conflict copies in the folder that were not reported before; a copy
    // the program made itself is marked reported when it is made.
    void markReported(const QString &conflictCopy) { m_reported.insert(conflictCopy); }
    // Looks at the folder's conflict copies now (start-up calls it once the
    // window is up, so that listing years of files costs the start nothing).
    void scanConflictCopies();

    // Runs the check that a report would start, at once (tests).
    void checkNow();

    // Called by the file layer after each write (`bytes`) or delete (null).
    void ownWrite(const QString &path, const QByteArray *bytes);

signals:
    // `name` changed on disk: now `bytes`, or missing when `exists` is false.
    void fileChanged(const QString &name, const QByteArray &bytes, bool exists);
    // Conflict copies found for the first time, by name.
    void conflictCopiesFound(const QStringList &names);

private:
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        qint64 mtimeNs = -1;
        qint64 ctimeNs = -1;
        quint64 inode = 0;
        bool valid = false; // false: unknown, always look at the bytes
        bool operator==(const Stamp &o) const = default;
    };
    struct Known {
        Stamp stamp;
        bool exists = false;
        bool hashKnown = false;
        QByteArray hash;
        // hold's hash of the bytes, made on another thread (a large file
        // takes long); null when the file changed meanwhile.
        QFuture<QByteArray> hashing;
    };
    static Stamp stampOf(const QString &path);
    static QByteArray hashOf(const QByteArray &bytes);
    static QFuture<QByteArray> hashLater(const QString &path, const Stamp &stamp);
    // Takes in the hash hold started, waiting for it if need be.
    static void settle(Known &k);
    void reported();
    void check();
    void rewatch();

    QString m_folder;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_settle;
    QHash<QString, Known> m_known; // by file name
    QSet<QString> m_reported;
    bool m_folderChanged = false;
};

// The file layer reports each of the program's own writes (`bytes`) and
// deletes (null) to every DataWatch whose folder holds `path`.
void noteOwnWrite(const QString &path, const QByteArray *bytes);

} // namespace kirimo
