#pragma once
// Telling the user about a failure without blocking: a non-modal message
// window, reused while it is open. Tests can catch the messages instead.

#include <QString>
#include <functional>

namespace kirimo {

void notifyUser(const QString &message);

// Tells once that nothing can be kept (no folder for the data can be
// written). The failed writes that follow all have that one cause, so from
// then on they are only logged, not shown again.
void notifyNothingKept(const QString &message);

// Replaces the message window (nullptr restores it) and starts telling
// afresh; used by tests.
void setNotifySink(std::function<void(const QString &)> sink);

} // namespace kirimo
