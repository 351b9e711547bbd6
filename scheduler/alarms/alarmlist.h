#pragma once
// Ala.dat without any widget: one alarm row per line, in list order. The rows
// are the master copy and the alarm list shows them as they are; every change
// rewrites the whole file at once (saveAla), so a failed write is simply made
// again by the next change. The schedule of when the rows ring follows every
// change of the rows.
//
// A long row (more than kUndecodedRowBytes) is held as the file's bytes and
// decoded when it is asked for: a capped file of long rows would otherwise
// take twice its size as text for rows that are seen only in part.

#include "scheduler/alarms/alarmschedule.h"
#include "scheduler/common/rowswatcher.h"
#include "shared/textfile.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kirimo {

class AlarmList
{
public:
    explicit AlarmList(QString path = QString());

    // Fills the rows from the file. A missing file gives no rows and is not
    // created (the first change creates it); one that is refused (safefile.h)
    // gives no rows and is never saved over.
    void load();
    // The same read and decoded on another thread, so that start-up does not
    // wait for a large file: until settle() takes them in there are no rows.
    // Every change and schedule() settle first, so nothing of the file is
    // lost or written over; load() drops what the thread reads.
    // With `startNow` false the thread starts only at startLoading() (once
    // the window's first frame is out, which the read would slow down); a
    // settle() before then reads the file itself.
    void loadInBackground(bool startNow = true);
    void startLoading();
    // Takes in the rows of a background load, waiting for its end if need be.
    void settle();
    // The background load that settle() has yet to take in (for a watcher
    // of its end); not valid when none is.
    QFuture<void> loading() const { return QFuture<void>(m_loading); }
    // Why the file was refused at load, for the user; empty when it was not.
    QString refusal() const { return m_refusal; }

    // Each change of the rows is told to the watcher, by row: the alarm
    // list's view shows these rows. A copy has no watcher (WatcherSlot).
    void watch(RowsWatcher *watcher) { m_watcher = watcher; }

    static constexpr qsizetype kUndecodedRowBytes = 16 * 1024;

    QString path() const { return m_path; }
    int rowCount() const { return int(m_rows.size()); }
    // The row at `index` (0 .. rowCount() - 1), whole.
    QString row(int index) const;
    // The same as far as the list shows it: a long row gives at least its
    // first `chars` characters (a little more).
    QString rowHead(int index, qsizetype chars) const;
    // Every row, whole.
    QStringList rows() const;
    // What the rows ring; started and ticked by the caller.
    AlarmSchedule &schedule()
    {
        settle();
        return m_schedule;
    }
    // Starts the schedule at `now` without waiting for a background load:
    // rows taken in later ring from `now` on, late if need be.
    void startSchedule(const QDateTime &now) { m_schedule.start(now); }

    // Each change says whether the rows changed and whether the write failed;
    // a failed write keeps the change, telling the user is the caller's.
    // Appends the row at the end.
    ChangeResult add(const QString &row);
    ChangeResult removeAt(int index);
    // Removes the rows at these positions (in any order) with one write.
    ChangeResult removeRows(QList<int> indices);

    // True while the last write failed and waits for the next change.
    bool pending() const { return m_pending; }

private:
    struct Read {
        LinesRead lines;
        QList<QByteArray> raw;
        QByteArray bytes;
    };
    static Read readAla(const QString &path);
    void take(Read read);
    bool isRaw(int index) const;
    QByteArray encodeAla() const;
    ChangeResult saveAla();

    QString m_path;
    // A long row is empty here and its bytes are in m_raw (one entry a row,
    // or none at all when no row is long), which point into m_rawBytes.
    QStringList m_rows;
    QList<QByteArray> m_raw;
    QByteArray m_rawBytes;
    AlarmSchedule m_schedule;
    bool m_pending = false;
    QString m_refusal;
    QFuture<Read> m_loading;
    struct Job;
    std::shared_ptr<Job> m_job; // the read m_loading waits for
    WatcherSlot m_watcher;
};

} // namespace kirimo
