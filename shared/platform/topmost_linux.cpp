// Through the window manager's stay-on-top hint.

#include "shared/platform/topmost.h"

#include <QWidget>

namespace kirimo {

void placeInTopmostBand(QWidget *window, bool on)
{
    const bool wasShown = window->isVisible();
    bool changed = false;
    if (window->testAttribute(Qt::WA_WState_Created) && bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == on) {
        // Already in the right band: only bring it to the front.
    } else {
        changed = true;
        // Changing the flag re-creates the native window, which hides it.
        const QPoint pos = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        window->move(pos);
    }
    window->show();
    window->raise();
    if (changed || !wasShown)
        window->activateWindow();
}

} // namespace kirimo
