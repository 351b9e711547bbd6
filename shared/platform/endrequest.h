#pragma once
// The session or the user asking the program to end from outside its windows
// (a logout, a kill, Ctrl+C in a terminal): the program gets to save what was
// typed in its event loop instead of being cut off.

#include <functional>

class QObject;

namespace kirimo {

// Calls `end` in the event loop each time such a request arrives, for as long
// as `context` lives. Call it once per program.
void onEndRequested(QObject *context, std::function<void()> end);

} // namespace kirimo
