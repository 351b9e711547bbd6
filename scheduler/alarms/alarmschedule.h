#pragma once
// When alarm rows ring. Each tick rings every occurrence (row, date, minute)
// that fell after the previous tick and up to now, once, in local wall-clock
// time: a second without a tick is caught up, a clock moved forward rings what
// it stepped over, a clock moved back rings nothing twice. Nothing that fell due
// before start() rings.
//
// The schedule mirrors the list's rows by position (what the due tests read of
// each row), so a tick does no text work at all.

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <vector>

namespace kirimo {

class AlarmSchedule
{
public:
    // A wall clock that goes back while the true time also goes back by more
    // than this was corrected: ringing starts afresh from the new time. A
    // smaller step back (or a change of the local offset, as at the end of
    // daylight-saving time) waits until the clock is past the old time again,
    // so that nothing rings twice.
    static constexpr qint64 kHoldLimitMs = 2 * 60 * 1000;

    void setRows(const QStringList &rows);
    void insertRows(int at, const QStringList &rows);
    void removeRows(int at, int count);
    void setRow(int index, const QString &row);
    int rowCount() const { return int(m_rows.size()); }

    void start(const QDateTime &now);
    bool isStarted() const { return m_started; }

    // Positions of the rows that fall due in (previous tick, now], in the order
    // they fell due (rows due at the same moment in list order). A row with
    // several occurrences in the span (a long sleep) is named once, at its last.
    QList<int> tick(const QDateTime &now);
    // How long after its time the last row named by the latest tick fell due
    // (more than a second only when ticks were missed: a suspend, a block).
    qint64 lastLateMs() const { return m_lastLateMs; }

private:
    struct Row {
        qint32 msOfDay = -1; // -1: never due
        qint8 weekday = 0;   // 0: every day, else the weekday number 1..7
    };
    static Row parse(const QString &text);

    std::vector<Row> m_rows;
    qint64 m_previousWall = 0; // wall-clock milliseconds, high-water mark
    qint64 m_lastUtc = 0;
    qint64 m_lastLateMs = 0;
    bool m_started = false;
};

} // namespace kirimo
