/*
 * Keeps one month in memory, from choosing it through editing to saving. setMonth() empties the
 * book and load() fills it; until then isShown() is false and save() writes no month. Long lines
 * stay as bytes in m_raw beside m_lines and are decoded by line() or lines() when their text is
 * needed. Rows change through setEntry(), whose flags decide whether save() writes.
 */
#include "scheduler/schedule/monthbook.h"

#include "scheduler/schedule/dayrows.h"

#include <QThreadPool>

namespace kirimo {

void MonthBook::setMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    m_dayCount = 0;
    m_lines.clear();
    m_raw.clear();
    m_rawBytes.clear();
    m_memoDays.reset();
}

void MonthBook::step(int step)
{
    // Months counted from year 0 make the year turn by itself: December 2024 is 24299, one more is
    // 24300, which divides into 2025 with remainder 0, January.
    const int index = m_year * 12 + (m_month - 1) + (step < 0 ? -1 : 1);
    setMonth(index / 12, index % 12 + 1);
}

void MonthBook::load()
{
    DayFiles::LoadedMonth loaded = m_files.loadMonth(m_year, m_month, true);
    m_lines = std::move(loaded.lines);
    m_raw = std::move(loaded.raw);
    m_rawBytes = std::move(loaded.bytes);
    m_stored = loaded.stored;
    m_typed = false;
    // A file cut short gets its missing day lines at the next save.
    m_changed = loaded.padded;
    m_dayCount = shownDayCount(m_year, m_month);
    m_memoDays = m_files.memoDays(m_year, m_month);
}

void MonthBook::holdBytesCompactly() const
{
    // The task holds its own reference to the bytes, so they outlive a change of month while it
    // waits or runs.
    if (!m_rawBytes.isEmpty())
        QThreadPool::globalInstance()->start([bytes = m_rawBytes] { holdInHugePages(bytes); });
}

const QString &MonthBook::line(qsizetype index) const
{
    // Emptying the raw entry marks the line as decoded; otherwise a later call would decode the
    // old bytes over an edited row.
    if (index < m_raw.size() && !m_raw.at(index).isEmpty()) {
        m_lines[index] = decodeCp932(m_raw.at(index));
        m_raw[index] = QByteArray();
    }
    return m_lines.at(index);
}

const QStringList &MonthBook::lines() const
{
    if (!m_raw.isEmpty()) {
        for (qsizetype i = 0; i < m_raw.size(); ++i)
            line(i);
        // The entries point into m_rawBytes, so they go first.
        m_raw.clear();
        m_rawBytes.clear();
    }
    return m_lines;
}

QStringList MonthBook::shownRows() const { return lines().mid(0, m_dayCount); }

QStringList MonthBook::listRows(qsizetype chars) const
{
    QStringList rows = m_lines.mid(0, m_dayCount);
    // No character takes more than two bytes; one cut in two by the end
    // lies past the first `chars`.
    for (qsizetype i = 0; i < rows.size() && i < m_raw.size(); ++i) {
        // For 10 characters this takes up to 22 bytes, at least 11 characters' worth. m_raw is
        // left alone, so the row still counts as undecoded.
        if (!m_raw.at(i).isEmpty())
            rows[i] = decodeCp932(m_raw.at(i).first(qMin(m_raw.at(i).size(), 2 * chars + 2)));
    }
    return rows;
}

QString MonthBook::row(int day) const
{
    return day >= 1 && day <= fileDayCount(m_month) && day <= m_lines.size() ? line(day - 1) : QString();
}

QString MonthBook::setEntry(int day, const QString &entry, bool typed)
{
    if (day < 1 || day > m_lines.size())
        return QString();
    // Once set, this lasts until the next load(): a row rebuilt afterwards must not undo that the
    // user typed.
    m_typed = m_typed || typed;
    QString row = editedRow(day, entry);
    // line() also takes the row out of m_raw before it is replaced. A rebuilt row may set
    // m_changed in a month without a file, but isChanged() stays false until something is typed.
    if (row != line(day - 1)) {
        m_lines[day - 1] = std::move(row);
        m_changed = true;
    }
    return m_lines.at(day - 1);
}

WriteResult MonthBook::save()
{
    if (!isChanged()) {
        m_files.retryPending();
        return {};
    }
    // Written or waiting to be: from now on the month has its file, and
    // DayFiles holds what failed.
    m_stored = true;
    // Cleared even if the write fails: the next save() then goes to retryPending() unless a row
    // changed again.
    m_changed = false;
    return m_files.saveMonth(m_year, m_month, lines());
}

std::bitset<32> MonthBook::markedDays(int year, int month)
{
    const bool shown = year == m_year && month == m_month && isShown();
    std::bitset<32> days = shown ? m_memoDays : m_files.memoDays(year, month);
    const QStringList lines = shown ? this->lines() : m_files.loadMonth(year, month).lines;
    // Lines past the file's day lines are no days and get no mark.
    for (int d = 1; d <= qMin(fileDayCount(month), int(lines.size())); ++d) {
        if (!entryOfRow(lines.at(d - 1)).isEmpty())
            days.set(std::size_t(d));
    }
    return days;
}

QString MonthBook::memo(int day) const { return day == 0 ? QString() : m_files.loadMemo(m_year, m_month, day); }

DayFiles::MemoHead MonthBook::memoHead(int day, qint64 headBytes) const
{
    return day == 0 ? DayFiles::MemoHead{} : m_files.loadMemoHead(m_year, m_month, day, headBytes);
}

WriteResult MonthBook::saveMemo(int day, const QString &memo)
{
    // Day 0, no day selected, has no memo file, and the bitset ends at bit 31.
    if (day < 1 || day > 31)
        return {};
    // What the user has, whether or not the disk took it yet.
    m_memoDays.set(std::size_t(day), !memo.isEmpty());
    return m_files.saveMemo(m_year, m_month, day, memo);
}

} // namespace kirimo
