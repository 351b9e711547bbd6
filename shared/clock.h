#pragma once
// The one source of the current time, so that alarms, stamps and countdowns
// can be tested without waiting.

#include <QDateTime>

namespace kirimo {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;

    // The clock in use; the system clock unless a test installed another.
    static const Clock &current();
    // Installs `clock` (not owned); nullptr restores the system clock.
    static void install(const Clock *clock);
};

inline QDateTime currentDateTime() { return Clock::current().now(); }

} // namespace kirimo
