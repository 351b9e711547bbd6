/*
 * Puts the waiting writes and the refused paths between the callers and the disk. Loads go through
 * read() and saves through write(), which share both tables, keyed by full path; waiting content
 * comes before what the disk holds. A save drops its own file's waiting content, retries the
 * others and then writes, and a failed write joins the waiting ones. A month can also be read
 * early on a pool thread, for one later read() to take in.
 */
#include "scheduler/schedule/dayfiles.h"

#include "scheduler/schedule/dayrows.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace kirimo {

std::optional<QStringList> DayFiles::read(const QString &path, qint64 headBytes, bool *whole, QList<QByteArray> *raw,
                                          QByteArray *rawBytes) const
{
    if (whole)
        *whole = true;
    // Taken out before anything else is checked, so a prefetch serves one read at most. A read
    // that finds waiting content, or does not ask for raw lines, discards it.
    std::optional<QFuture<FileRead>> fetched;
    if (m_prefetch && m_prefetch->path == path)
        fetched = std::exchange(m_prefetch, std::nullopt)->read;
    const auto it = m_pending.constFind(path);
    if (it != m_pending.constEnd()) {
        if (it->remove)
            return std::nullopt;
        return it->lines;
    }
    if (m_refused.contains(path))
        return std::nullopt;
    LinesRead r;
    if (raw) {
        // result() blocks until the pool thread is done. This branch does not use `headBytes`, and
        // it needs `rawBytes` set as well as `raw`.
        FileRead f = fetched ? fetched->result() : readDataFile(path, kDayFileMaxBytes);
        r = {f.status, {}, std::move(f.error)};
        if (f.status == FileRead::Status::Read) {
            r.lines = linesFromBytes(f.bytes, kUndecodedLineBytes, *raw);
            *rawBytes = std::move(f.bytes); // the same buffer, which `raw` points into
        }
    } else {
        r = readDataLines(path, kDayFileMaxBytes, headBytes);
    }
    // Remembering the path makes later reads return early, so the reason enters m_untold once.
    if (r.refused()) {
        m_refused.insert(path, r.error);
        m_untold.append(r.error);
    }
    if (whole)
        *whole = r.whole;
    if (r.status != FileRead::Status::Read)
        return std::nullopt;
    return std::move(r.lines);
}

QStringList DayFiles::takeRefusals() { return std::exchange(m_untold, {}); }

WriteResult DayFiles::write(const QString &path, const Pending &content)
{
    if (m_prefetch && m_prefetch->path == path)
        m_prefetch.reset();
    // Nothing is left waiting for a refused file, or later saves would keep trying it.
    if (m_refused.contains(path)) {
        m_pending.remove(path);
        return {};
    }
    WriteResult r = content.remove ? removeFile(path) : writeLines(path, content.lines);
    if (r)
        m_pending.remove(path);
    else
        m_pending.insert(path, content);
    return r;
}

bool DayFiles::retryPending()
{
    bool ok = true;
    // Each waiting write was returned when it failed; retrying gives no
    // result, so one save does not repeat the message. write() changes
    // m_pending: walk a copy.
    const QHash<QString, Pending> waiting = m_pending;
    // write() stands left of the && so that it runs for each waiting file, even after one has
    // failed.
    for (auto it = waiting.constBegin(); it != waiting.constEnd(); ++it)
        ok = write(it.key(), it.value()).ok && ok;
    return ok;
}

DayFiles::LoadedMonth DayFiles::loadMonth(int year, int month, bool rawLongLines)
{
    const QString path = m_folder + monthFileName(year, month);
    QList<QByteArray> raw;
    QByteArray bytes;
    const std::optional<QStringList> lines = read(path, -1, nullptr, rawLongLines ? &raw : nullptr, &bytes);
    LoadedMonth loaded{monthLines(lines, month), std::move(raw), std::move(bytes), lines.has_value(),
                       lines && lines->size() < fileDayCount(month)};
    // The rows added for missing days are decoded.
    if (rawLongLines)
        loaded.raw.resize(loaded.lines.size());
    return loaded;
}

// The job has its own copy of the path and shares the promise, so it can finish after the Prefetch
// or the DayFiles is gone. The promise is started before the job is queued, so a reader that asks
// early waits for the result.
DayFiles::Prefetch DayFiles::startReading(const QString &path)
{
    auto promise = std::make_shared<QPromise<FileRead>>();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path] {
        promise->addResult(readDataFile(path, kDayFileMaxBytes));
        promise->finish();
    });
    return Prefetch{path, promise->future()};
}

std::optional<DayFiles::Prefetch> &DayFiles::readAhead()
{
    static std::optional<Prefetch> ahead;
    return ahead;
}

void DayFiles::readAheadMonth(const QString &dataFolder, int year, int month)
{
    readAhead() = startReading(dataFolder + monthFileName(year, month));
}

void DayFiles::prefetchMonth(int year, int month)
{
    const QString path = m_folder + monthFileName(year, month);
    std::optional<Prefetch> ahead = std::exchange(readAhead(), std::nullopt);
    // Paths are compared as text: the early read is used only if both calls spell the folder the
    // same way, else the file is read again.
    m_prefetch = ahead && ahead->path == path ? std::move(*ahead) : startReading(path);
}

WriteResult DayFiles::saveMonth(int year, int month, const QStringList &lines)
{
    const QString path = m_folder + monthFileName(year, month);
    m_pending.remove(path); // superseded by what is written now
    retryPending();
    return write(path, Pending{false, lines});
}

QString DayFiles::loadMemo(int year, int month, int day) const
{
    const std::optional<QStringList> lines = read(m_folder + memoFileName(year, month, day));
    return lines ? memoFromFileLines(*lines) : QString();
}

DayFiles::MemoHead DayFiles::loadMemoHead(int year, int month, int day, qint64 headBytes) const
{
    MemoHead head;
    const std::optional<QStringList> lines = read(m_folder + memoFileName(year, month, day), headBytes, &head.whole);
    if (lines)
        head.text = memoFromFileLines(*lines);
    return head;
}

std::bitset<32> DayFiles::memoDays(int year, int month) const
{
    std::bitset<32> days;
    // Without a folder, the names would be looked up in the current directory.
    if (m_folder.isEmpty())
        return days;
    // A month's few names are looked up one by one: with years of memos in
    // the folder, listing it takes a hundred times as long.
    for (int day = 1; day <= fileDayCount(month); ++day) {
        const QString path = m_folder + memoFileName(year, month, day);
        // Waiting content decides before the disk: a waiting memo counts even if it has no file
        // yet, and a waiting deletion clears the day even if the file is still there.
        const auto it = m_pending.constFind(path);
        if (it != m_pending.constEnd())
            days.set(std::size_t(day), !it->remove);
        else
            days.set(std::size_t(day), !m_refused.contains(path) && QFileInfo(path).isFile());
    }
    return days;
}

WriteResult DayFiles::saveMemo(int year, int month, int day, const QString &memo)
{
    const QString path = m_folder + memoFileName(year, month, day);
    // Dropped before the retry, which would otherwise write the older memo just ahead of the new
    // one. If the new write fails, write() puts its content in the queue instead.
    m_pending.remove(path);
    retryPending();
    const Pending content = memo.isEmpty() ? Pending{true, {}} : Pending{false, memoFileLines(memo)};
    return write(path, content);
}

} // namespace kirimo
