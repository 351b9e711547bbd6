/*
 * Finds the alarms that fell due between two ticks by arithmetic on wall-clock milliseconds
 * counted from Julian day 0. Rows are parsed once, when they are set or inserted, and keep the
 * positions of the list; tick() then tests each row's latest occurrence against the span since
 * m_previousWall. UTC time is kept beside it to tell a corrected clock from a changed local
 * offset. The positions tick() returns hold only until rows are next inserted or removed.
 */
#include "scheduler/alarms/alarmschedule.h"

#include "scheduler/alarms/alarmrow.h"

#include <algorithm>

namespace kirimo {

namespace {

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
constexpr qint64 kMinuteMs = 60 * 1000;

// Local wall-clock time as one number: what the clock on the wall shows,
// whatever the offset from UTC.
qint64 wallMs(const QDateTime &t) { return t.date().toJulianDay() * kDayMs + t.time().msecsSinceStartOfDay(); }

// Julian day 0 is a Monday; the alarm table counts Sunday 1 ... Saturday 7.
int weekdayNumberOfJulianDay(qint64 jd)
{
    const int mondayBased = int(((jd % 7) + 7) % 7); // Monday 0
    // Monday 0 becomes 2, Saturday 5 becomes 7, and Sunday 6 wraps round to 1.
    return (mondayBased + 1) % 7 + 1;
}

} // namespace

AlarmSchedule::Row AlarmSchedule::parse(const QString &text)
{
    const AlarmRowTime t = parseAlarmRow(text);
    Row r;
    // An unreadable row still takes its place with msOfDay -1, or the positions after it would no
    // longer match the list.
    if (!t.valid)
        return r;
    r.msOfDay = qint32(t.minuteOfDay * kMinuteMs);
    if (t.weekdays != 0xFE) {
        for (int n = 1; n <= 7; ++n) {
            // A weekday mask has a single bit, so this recovers its number: mask 4 gives 2. Daily
            // rows skip the loop and keep 0.
            if (t.weekdays & (1u << n))
                r.weekday = qint8(n);
        }
    }
    return r;
}

void AlarmSchedule::setRows(const QStringList &rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QString &row : rows)
        m_rows.push_back(parse(row));
}

void AlarmSchedule::insertRows(int at, const QStringList &rows)
{
    // A position past the end appends.
    at = std::clamp(at, 0, rowCount());
    std::vector<Row> parsed;
    parsed.reserve(rows.size());
    for (const QString &row : rows)
        parsed.push_back(parse(row));
    m_rows.insert(m_rows.begin() + at, parsed.begin(), parsed.end());
}

void AlarmSchedule::removeRows(int at, int count)
{
    if (at < 0 || count <= 0 || at >= rowCount())
        return;
    count = std::min(count, rowCount() - at);
    m_rows.erase(m_rows.begin() + at, m_rows.begin() + at + count);
}

void AlarmSchedule::setRow(int index, const QString &row)
{
    if (index >= 0 && index < rowCount())
        m_rows[size_t(index)] = parse(row);
}

void AlarmSchedule::start(const QDateTime &now)
{
    m_previousWall = wallMs(now);
    m_lastUtc = now.toMSecsSinceEpoch();
    m_started = true;
}

QList<int> AlarmSchedule::tick(const QDateTime &now)
{
    // Without a start there is no earlier time to compare with, so the first tick only sets one.
    if (!m_started) {
        start(now);
        return {};
    }
    const qint64 wall = wallMs(now);
    const qint64 utc = now.toMSecsSinceEpoch();
    // Positive when true time went back since the last tick. m_lastUtc moves on even while ringing
    // is held, so this compares neighbouring ticks only.
    const qint64 utcBack = m_lastUtc - utc;
    m_lastUtc = utc;

    const qint64 from = m_previousWall; // exclusive
    if (wall <= from) {
        // When daylight-saving time ends, the wall clock drops an hour while UTC runs on, so the
        // old mark stays and nothing repeats. A clock set back ten minutes gives about 600000,
        // above the limit, and the mark moves back with it.
        if (utcBack > kHoldLimitMs)
            m_previousWall = wall;
        return {};
    }
    m_previousWall = wall;
    // Alarms fall due on whole minutes only.
    if (wall / kMinuteMs == from / kMinuteMs)
        return {};

    const qint64 today = wall / kDayMs;
    const qint64 msToday = wall % kDayMs;
    const int todayWeekday = weekdayNumberOfJulianDay(today);

    struct Due {
        qint64 at;
        int row;
    };
    std::vector<Due> due;
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        const Row &r = m_rows[size_t(i)];
        if (r.msOfDay < 0)
            continue;
        // The row's last occurrence at or before now.
        qint64 day = today;
        int weekday = todayWeekday;
        // Still to come today, so the latest one was yesterday; the weekday before Sunday 1 is
        // Saturday 7.
        if (r.msOfDay > msToday) {
            --day;
            weekday = weekday == 1 ? 7 : weekday - 1;
        }
        if (r.weekday)
            day -= (weekday - r.weekday + 7) % 7;
        const qint64 at = day * kDayMs + r.msOfDay;
        // `at` is never later than now, so only the lower edge needs a test. An alarm exactly at
        // the previous tick belonged to that tick.
        if (at > from)
            due.push_back({at, i});
    }
    // A stable sort keeps rows due at the same moment in list order, which also decides which of
    // them is last.
    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.at < b.at; });
    QList<int> rows;
    rows.reserve(qsizetype(due.size()));
    for (const Due &d : due)
        rows.append(d.row);
    m_lastLateMs = due.empty() ? 0 : wall - due.back().at;
    return rows;
}

} // namespace kirimo
