#pragma once
#include <QtGlobal>

class QWidget;

namespace kirimo {

// on = 1: into the topmost band (and so to the front); on = 0: out of it,
// staying in front; any other value: nothing, result 0.
int setTopmost(QWidget *window, int on);

// Waits more than `ms` milliseconds on a timer inside a local event loop, so
// that the program's events keep running and no processor is spun.
void waitMs(qint32 ms);

} // namespace kirimo
