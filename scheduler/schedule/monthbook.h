#pragma once
// The month the schedule book shows, without widgets: its rows, the memo of
// a day, and the way to the month and memo files through DayFiles. The
// shown rows and the file's lines are one list: the day lines (29 for every
// February), then any further lines of the file, kept for the next save.

#include "scheduler/schedule/dayfiles.h"

#include <QString>
#include <QStringList>

namespace kirimo {

class MonthBook
{
public:
    // The data folder is chosen once, before the first month is shown; it
    // ends with a separator.
    void setDataFolder(const QString &dataFolder) { m_files.setDataFolder(dataFolder); }
    QString dataFolder() const { return m_files.dataFolder(); }

    // Chooses the month to show; nothing of it is held until load(), and
    // nothing of the month before is kept.
    void setMonth(int year, int month);
    // Moves to the month one step (+1 or -1) away, as the up/down control
    // steps it: past December into January of the next year, and back. Save
    // the shown month and memo first.
    void step(int step);
    // Holds the chosen month: its file's lines, or the untouched rows of a
    // month without one.
    void load();
    // Starts reading the chosen month's file on another thread, for the next
    // load() to take in (DayFiles::prefetchMonth).
    void prefetch() { m_files.prefetchMonth(m_year, m_month); }
    // Asks, on another thread, for the bytes held of the month's long lines
    // to be moved into huge pages (holdInHugePages).
    void holdBytesCompactly() const;

    int year() const { return m_year; }
    int month() const { return m_month; }
    bool isShown() const { return m_month >= 1 && m_month <= 12 && !m_lines.isEmpty(); }
    // Rows of the list: the calendar's length of the month.
    int dayCount() const { return m_dayCount; }
    QStringList shownRows() const;
    // The same as far as a list shows them: a long row that is not decoded
    // yet gives at least its first `chars` characters (a little more).
    QStringList listRows(qsizetype chars) const;
    // Every line the next save writes.
    const QStringList &lines() const;
    // Row of day `day` (1 up to the file's day lines); empty for any other.
    QString row(int day) const;
    // Rebuilds day `day`'s row around `entry` and returns it (empty when the
    // month has no such day). `typed`: the user typed it, rather than the
    // row being rebuilt when its day was selected.
    QString setEntry(int day, const QString &entry, bool typed);

    // The shown month's file, whole, when a row changed since it was read or
    // last saved. A month without a file gets one only once something was
    // typed into it: looking at a month writes nothing. A month left as it
    // was read is not encoded nor written (only the writes that wait are
    // tried again), so its file keeps its bytes.
    WriteResult save();
    // Whether the next save() writes the month.
    bool isChanged() const { return isShown() && m_changed && (m_stored || m_typed); }
    QString memo(int day) const;
    // The beginning of day `day`'s memo (DayFiles::loadMemoHead).
    DayFiles::MemoHead memoHead(int day, qint64 headBytes) const;
    // Whether day `day` has a memo, as last loaded or saved (no file access).
    // Days of any month with an entry or a memo, bit d for day d: the shown
    // month as held here, another as its files and the waiting writes have it.
    std::bitset<32> markedDays(int year, int month);
    std::bitset<32> memoDays() const { return m_memoDays; }
    bool hasMemo(int day) const { return day >= 1 && day <= 31 && m_memoDays.test(std::size_t(day)); }
    WriteResult saveMemo(int day, const QString &memo);
    // Tries the writes that wait again; false when any still fails.
    bool retryPendingWrites() { return m_files.retryPending(); }
    // Writes that failed wait for the next save of any file.
    bool hasPendingWrites() const { return m_files.hasPendingWrites(); }
    // Files refused while reading, each once, for the user.
    QStringList takeRefusals() { return m_files.takeRefusals(); }

private:
    DayFiles m_files;
    int m_year = 0;
    int m_month = 0;
    int m_dayCount = 0;
    // The file's long lines are decoded when first asked for: m_raw holds
    // the bytes of those that are not yet (DayFiles::LoadedMonth).
    const QString &line(qsizetype index) const;
    mutable QStringList m_lines;
    mutable QList<QByteArray> m_raw;
    mutable QByteArray m_rawBytes; // the file, which m_raw points into
    std::bitset<32> m_memoDays;
    bool m_stored = false;  // the month has a file (or its write waits)
    bool m_typed = false;   // typed into since it was loaded
    bool m_changed = false; // rows differ from the file (or what waits for it)
};

} // namespace kirimo
