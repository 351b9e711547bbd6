// No end requests from outside: the program ends through its own windows.

#include "endrequest.h"

namespace kirimo {

void onEndRequested(QObject *, std::function<void()>) {}

} // namespace kirimo
