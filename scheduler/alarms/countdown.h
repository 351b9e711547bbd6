#pragma once
// The hourglass count of whole minutes, free of widgets and timers. Step k is
// due k seconds after the start (so late steps do not push the rest back):
// with N minutes, step 0 shows N-1:59 at once, step N*60-1 shows 0:00 and step
// N*60 finds nothing left: time is up, N minutes after the start.

#include <QString>

namespace kirimo {

class Countdown
{
public:
    // Does nothing and returns false for 0 (or fewer) minutes.
    bool start(int minutes, qint64 nowMs);
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }

    // Takes every step due by `nowMs`. Returns true when time ran out
    // (the count has then stopped).
    bool advance(qint64 nowMs);
    qint64 nextDueMs() const { return m_startMs + m_nextStep * 1000; }

    int minutes() const { return m_minutes; }
    QString minutesText() const { return QString::number(m_minutes); }
    QString secondsText() const { return m_secondsText; }
    int progressMaximum() const { return m_maximum; }
    int progressValue() const { return m_value; }

    // The seconds after one step down from `oldSeconds` (1..59): "09" ... "00"
    // below ten, "58" ... "10" above.
    static QString nextSecondsText(int oldSeconds);

private:
    bool step(); // false: time is up

    qint64 m_startMs = 0;
    qint64 m_nextStep = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    QString m_secondsText = QStringLiteral("00");
    int m_maximum = 0;
    int m_value = 0;
    bool m_running = false;
};

} // namespace kirimo
