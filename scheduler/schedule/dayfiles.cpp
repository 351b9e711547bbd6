#include "dayfiles.h"

#include "dayrows.h"
#include "notify.h"
#include "textfile.h"

namespace kirimo {

std::optional<QStringList> DayFiles::read(const QString &path) const
{
    const auto it = m_pending.constFind(path);
    if (it != m_pending.constEnd()) {
        if (it->remove)
            return std::nullopt;
        return it->lines;
    }
    return readLines(path);
}

bool DayFiles::write(const QString &path, const Pending &content, bool tell)
{
    const WriteResult r = content.remove ? removeFile(path) : writeLines(path, content.lines);
    if (r) {
        m_pending.remove(path);
        return true;
    }
    m_pending.insert(path, content);
    if (tell)
        notifyUser(r.error);
    return false;
}

bool DayFiles::retryPending()
{
    bool ok = true;
    // Each waiting write was told when it failed; retrying stays silent so one
    // save does not repeat the message. write() changes m_pending: walk a copy.
    const QHash<QString, Pending> waiting = m_pending;
    for (auto it = waiting.constBegin(); it != waiting.constEnd(); ++it)
        ok = write(it.key(), it.value(), false) && ok;
    return ok;
}

QStringList DayFiles::loadMonth(int year, int month)
{
    const QString path = m_folder + monthFileName(year, month);
    std::optional<QStringList> lines = read(path);
    if (!lines) {
        const QStringList fresh = monthLines(std::nullopt, month);
        write(path, Pending{false, fresh}, true);
        return fresh;
    }
    return monthLines(lines, month);
}

bool DayFiles::saveMonth(int year, int month, const QStringList &lines)
{
    const QString path = m_folder + monthFileName(year, month);
    m_pending.remove(path); // superseded by what is written now
    const bool earlier = retryPending();
    return write(path, Pending{false, lines}, true) && earlier;
}

QString DayFiles::loadMemo(int year, int month, int day)
{
    const std::optional<QStringList> lines = read(m_folder + memoFileName(year, month, day));
    return lines ? memoFromFileLines(*lines) : QString();
}

bool DayFiles::saveMemo(int year, int month, int day, const QString &memo)
{
    const QString path = m_folder + memoFileName(year, month, day);
    m_pending.remove(path);
    const bool earlier = retryPending();
    const Pending content = memo.isEmpty() ? Pending{true, {}} : Pending{false, memoFileLines(memo)};
    return write(path, content, true) && earlier;
}

} // namespace kirimo
