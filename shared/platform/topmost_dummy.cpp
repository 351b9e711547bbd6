// No topmost band: the window is only brought to the front.

#include "shared/platform/topmost.h"

#include <QWidget>

namespace kirimo {

void placeInTopmostBand(QWidget *window, bool)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace kirimo
