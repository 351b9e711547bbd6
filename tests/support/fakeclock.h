#pragma once
// A clock that shows what the test sets, in use for as long as it lives: it
// is installed when made and the clock before it (the system clock, as a
// rule) is put back when it goes out of scope, also when a check fails early.

#include "shared/clock.h"

namespace kirimo::test {

class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime &at = {})
        : m_at(at)
        , m_previous(&Clock::current())
    {
        Clock::install(this);
    }
    ~FakeClock() override { Clock::install(m_previous); }
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    QDateTime now() const override { return m_at; }
    void set(const QDateTime &at) { m_at = at; }
    void advanceMs(qint64 ms) { m_at = m_at.addMSecs(ms); }

private:
    QDateTime m_at;
    const Clock *m_previous;
};

} // namespace kirimo::test
