#pragma once
// The two ToDo lists and their files, without any widget: ToDo.dat holds the
// open items, ToDo2.dat the done items with their completion stamps. The lists
// are the master copy; every change rewrites the file(s) it touches at once.

#include "scheduler/common/rowswatcher.h"
#include "shared/textfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kirimo {

class TodoLists
{
public:
    // Without paths (before the data folder is known) every write fails.
    TodoLists() = default;
    TodoLists(QString openPath, QString donePath);

    // Fills both lists from their files. A missing file gives an empty list
    // and is not created; one that is refused (safefile.h) gives an empty
    // list and is never saved over. While ToDo2.dat is refused, a completion
    // also holds ToDo.dat back (the item stays open on disk).
    void load();
    // Why files were refused at load, for the user.
    QStringList refusals() const;

    // Each change of a list is told to its watcher, by row: the views of the
    // lists show these rows. A copy has no watchers (WatcherSlot).
    void watch(RowsWatcher *open, RowsWatcher *done);

    const QStringList &openItems() const { return m_open; }
    const QStringList &doneItems() const { return m_done; }
    QString openPath() const { return m_openPath; }
    QString donePath() const { return m_donePath; }

    // Each change says whether the lists changed and which writes failed. A
    // failed write keeps the change in the lists and is retried by the next
    // change; telling the user is the caller's.
    // Line breaks in `text` become blanks: an open item is one line.
    ChangeResult add(const QString &text);
    // Moves open item `index` to the end of the done list with the stamp of
    // the current time. An empty item cannot be completed.
    ChangeResult complete(int index);
    ChangeResult removeOpen(int index);
    ChangeResult removeDone(int index);

    // "MM/dd HH:mm " (with the trailing blank), the same on every locale.
    static QString completionStamp(const QDateTime &when);

    // True while a file's last write failed and waits for the next change.
    bool openPending() const { return m_openPending; }
    bool donePending() const { return m_donePending; }

private:
    // Each row's bytes in the file (code page 932 and CR LF), kept beside the
    // list once a file has been written, so that a change to one row of a
    // long list does not encode all the others again.
    struct EncodedRows {
        QList<QByteArray> rows;
        bool valid = false;
        void append(const QString &row);
        void removeAt(int index);
        QByteArray file(const QStringList &list);
    };
    enum class EmptyOpenFile { Remove, Truncate };
    ChangeResult save(bool openChanged, bool doneChanged);
    WriteResult saveDone();
    WriteResult saveOpen();

    QString m_openPath;
    QString m_donePath;
    QStringList m_open;
    QStringList m_done;
    EncodedRows m_openBytes;
    EncodedRows m_doneBytes;
    // How ToDo.dat looks with no open item left depends on the change that
    // emptied the list: completing removes the file, deleting empties it.
    EmptyOpenFile m_emptyOpen = EmptyOpenFile::Truncate;
    bool m_openPending = false;
    bool m_donePending = false;
    bool m_completionUnsaved = false;
    QString m_openRefusal;
    QString m_doneRefusal;
    WatcherSlot m_openWatcher;
    WatcherSlot m_doneWatcher;
};

} // namespace kirimo
