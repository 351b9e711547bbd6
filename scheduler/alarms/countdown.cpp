/*
 * Keeps a minutes-and-seconds count that has no clock of its own: callers pass the time in.
 * start() resets the state and takes the first step, and advance() then repeats step() until the
 * next due time lies ahead.
 */
#include "scheduler/alarms/countdown.h"

namespace kirimo {

bool Countdown::start(int minutes, qint64 nowMs)
{
    if (minutes <= 0)
        return false;
    m_minutes = minutes;
    m_seconds = 0;
    m_secondsText = QStringLiteral("00");
    m_maximum = minutes * 60;
    m_value = m_maximum;
    m_startMs = nowMs;
    m_nextStep = 0;
    m_running = true;
    advance(nowMs);
    return true;
}

QString Countdown::nextSecondsText(int oldSeconds)
{
    const int next = oldSeconds - 1;
    // The old value is tested, not the new one: 10 gives "09", 11 gives "10".
    return oldSeconds <= 10 ? QLatin1Char('0') + QString::number(next) : QString::number(next);
}

bool Countdown::step()
{
    if (m_seconds != 0) {
        m_secondsText = nextSecondsText(m_seconds);
        --m_seconds;
    } else if (m_minutes > 0) {
        --m_minutes;
        m_seconds = 59;
        m_secondsText = QStringLiteral("59");
    } else {
        return false;
    }
    --m_value;
    return true;
}

bool Countdown::advance(qint64 nowMs)
{
    while (m_running && nowMs >= nextDueMs()) {
        // Counted before the step, so nextDueMs() moves on and a late call catches up on the
        // missed steps in one loop.
        ++m_nextStep;
        if (!step()) {
            m_running = false;
            return true;
        }
    }
    return false;
}

} // namespace kirimo
