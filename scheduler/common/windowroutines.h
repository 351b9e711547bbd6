#pragma once
#include <QtGlobal>

namespace kirimo {

// Waits more than `ms` milliseconds on a timer inside a local event loop, so
// that the program's events keep running and no processor is spun.
void waitMs(qint32 ms);

} // namespace kirimo
