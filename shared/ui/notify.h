#pragma once
// Telling the user about a failure without blocking: a non-modal message
// window, reused while it is open. Tests can catch the messages instead.

#include <QString>
#include <functional>

namespace kirimo {

void notifyUser(const QString &message);

// Replaces the message window (nullptr restores it); used by tests.
void setNotifySink(std::function<void(const QString &)> sink);

} // namespace kirimo
