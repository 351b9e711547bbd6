#include "scheduler/alarms/alarmlist.h"

#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace kirimo {

namespace {

// What the schedule reads of a row: its kind word and time.
constexpr qsizetype kAlarmRowHeadChars = 16;

} // namespace

AlarmList::AlarmList(QString path)
    : m_path(std::move(path))
{}

AlarmList::Read AlarmList::readAla(const QString &path)
{
    Read r;
    // Long rows' bytes are kept for as long as the list is; at start this
    // read runs on its own thread, after the window's first frame.
    FileRead f = readDataFile(path, kListFileMaxBytes, -1, ReadRoom::HugePages);
    r.lines = {f.status, {}, std::move(f.error), f.whole};
    if (f.status != FileRead::Status::Read)
        return r;
    r.lines.lines = linesFromBytes(f.bytes, kUndecodedRowBytes, r.raw);
    bool anyRaw = false;
    for (qsizetype i = 0; i < r.raw.size(); ++i) {
        if (r.raw.at(i).isEmpty())
            continue;
        // A row whose bytes a save would change (a code Windows writes
        // otherwise) is held as text, so that the file is saved as before.
        QString text = decodeCp932(r.raw.at(i));
        if (encodeCp932(text) != r.raw.at(i)) {
            r.lines.lines[i] = std::move(text);
            r.raw[i] = QByteArray();
        } else {
            anyRaw = true;
        }
    }
    if (anyRaw)
        r.bytes = std::move(f.bytes); // the buffer `raw` points into
    else
        r.raw.clear();
    return r;
}

void AlarmList::load()
{
    m_loading = {};
    m_job.reset();
    take(readAla(m_path));
}

void AlarmList::take(Read read)
{
    m_refusal = read.lines.error;
    watchedReset(m_watcher, [&] {
        m_rows = std::move(read.lines.lines);
        m_raw = std::move(read.raw);
        m_rawBytes = std::move(read.bytes);
    });
    QStringList heads;
    heads.reserve(m_rows.size());
    for (int i = 0; i < rowCount(); ++i)
        heads.append(rowHead(i, kAlarmRowHeadChars));
    m_schedule.setRows(heads);
    m_pending = false;
}

bool AlarmList::isRaw(int index) const { return index < m_raw.size() && !m_raw.at(index).isEmpty(); }

QString AlarmList::row(int index) const { return isRaw(index) ? decodeCp932(m_raw.at(index)) : m_rows.at(index); }

QString AlarmList::rowHead(int index, qsizetype chars) const
{
    if (!isRaw(index))
        return m_rows.at(index);
    // No character takes more than two bytes; one cut in two by the end
    // lies past the first `chars`.
    const QByteArray &raw = m_raw.at(index);
    return decodeCp932(raw.first(qMin(raw.size(), 2 * chars + 2)));
}

QStringList AlarmList::rows() const
{
    if (m_raw.isEmpty())
        return m_rows;
    QStringList all;
    all.reserve(m_rows.size());
    for (int i = 0; i < rowCount(); ++i)
        all.append(row(i));
    return all;
}

// A background read, run once by whichever comes first: the pool's thread,
// or a settle() that needs the rows before the thread was started.
struct AlarmList::Job {
    QString path;
    QPromise<Read> promise;
    std::atomic_flag claimed;

    void run()
    {
        if (claimed.test_and_set())
            return;
        promise.addResult(readAla(path));
        promise.finish();
    }
};

void AlarmList::loadInBackground(bool startNow)
{
    take({});
    m_job = std::make_shared<Job>();
    m_job->path = m_path;
    m_job->promise.start();
    m_loading = m_job->promise.future();
    if (startNow)
        startLoading();
}

void AlarmList::startLoading()
{
    if (m_job)
        QThreadPool::globalInstance()->start([job = m_job] { job->run(); });
}

void AlarmList::settle()
{
    if (!m_loading.isValid())
        return;
    if (m_job)
        m_job->run(); // nothing when the thread has begun: it is waited for
    m_loading.waitForFinished();
    Read read = m_loading.result();
    m_loading = {};
    m_job.reset();
    take(std::move(read));
}

ChangeResult AlarmList::add(const QString &row)
{
    settle();
    watchedInsert(m_watcher, int(m_rows.size()), 1, [&] {
        m_rows.append(row);
        if (!m_raw.isEmpty())
            m_raw.append(QByteArray());
    });
    m_schedule.insertRows(int(m_rows.size()) - 1, {row});
    return saveAla();
}

ChangeResult AlarmList::removeAt(int index) { return removeRows({index}); }

ChangeResult AlarmList::removeRows(QList<int> indices)
{
    settle();
    // From the last row up, so that each position still names its row.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    bool removed = false;
    for (int i : std::as_const(indices)) {
        if (i < 0 || i >= m_rows.size())
            continue;
        watchedRemove(m_watcher, i, 1, [&] {
            m_rows.removeAt(i);
            if (!m_raw.isEmpty())
                m_raw.removeAt(i);
        });
        m_schedule.removeRows(i, 1);
        removed = true;
    }
    if (!removed)
        return {};
    return saveAla();
}

QByteArray AlarmList::encodeAla() const
{
    if (m_raw.isEmpty())
        return encodeLines(m_rows);
    // Runs of text rows encoded as one, the long rows' bytes as they are: a
    // line end never joins the bytes either side of it.
    QByteArray bytes;
    qsizetype from = 0;
    for (int i = 0; i <= rowCount(); ++i) {
        if (i < rowCount() && !isRaw(i))
            continue;
        if (i > from)
            bytes.append(encodeLines(m_rows.mid(from, i - from)));
        if (i < rowCount())
            bytes.append(m_raw.at(i)).append("\r\n");
        from = i + 1;
    }
    return bytes;
}

ChangeResult AlarmList::saveAla()
{
    ChangeResult result{true, {}};
    if (!m_refusal.isEmpty())
        return result; // the user was told at load that nothing is saved here
    WriteResult r = writeBytes(m_path, encodeAla());
    m_pending = !r.ok;
    if (!r)
        result.failed.append(std::move(r));
    return result;
}

} // namespace kirimo
