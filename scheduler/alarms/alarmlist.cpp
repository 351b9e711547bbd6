#include "scheduler/alarms/alarmlist.h"

#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace kirimo {

AlarmList::AlarmList(QString path)
    : m_path(std::move(path))
{}

void AlarmList::load()
{
    m_loading = {};
    take(readDataLines(m_path, kListFileMaxBytes));
}

void AlarmList::take(LinesRead read)
{
    m_refusal = read.error;
    watchedReset(m_watcher, [&] { m_rows = std::move(read.lines); });
    m_schedule.setRows(m_rows);
    m_pending = false;
}

void AlarmList::loadInBackground()
{
    take({});
    auto promise = std::make_shared<QPromise<LinesRead>>();
    m_loading = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path = m_path] {
        promise->addResult(readDataLines(path, kListFileMaxBytes));
        promise->finish();
    });
}

void AlarmList::settle()
{
    if (!m_loading.isValid())
        return;
    m_loading.waitForFinished();
    LinesRead read = m_loading.result();
    m_loading = {};
    take(std::move(read));
}

ChangeResult AlarmList::add(const QString &row)
{
    settle();
    watchedInsert(m_watcher, int(m_rows.size()), 1, [&] { m_rows.append(row); });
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
        watchedRemove(m_watcher, i, 1, [&] { m_rows.removeAt(i); });
        m_schedule.removeRows(i, 1);
        removed = true;
    }
    if (!removed)
        return {};
    return saveAla();
}

ChangeResult AlarmList::saveAla()
{
    ChangeResult result{true, {}};
    if (!m_refusal.isEmpty())
        return result; // the user was told at load that nothing is saved here
    WriteResult r = writeLines(m_path, m_rows);
    m_pending = !r.ok;
    if (!r)
        result.failed.append(std::move(r));
    return result;
}

} // namespace kirimo
