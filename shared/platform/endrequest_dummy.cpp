// No end requests from outside: the program ends through its own windows.

#include "shared/platform/endrequest.h"

namespace kirimo {

void onEndRequested(QObject *, std::function<void()>) {}

} // namespace kirimo
