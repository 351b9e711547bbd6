// Through the window manager's stay-on-top hint.

#include "topmost.h"

#include "notify.h"

#include <QWidget>

namespace kirimo {

int setTopmost(QWidget *window, int on)
{
    if (!window || (on != 0 && on != 1))
        return 0;
    const bool wanted = on == 1;
    const bool wasShown = window->isVisible();
    bool changed = false;
    if (window->testAttribute(Qt::WA_WState_Created)
        && bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == wanted) {
        // Already in the right band: only bring it to the front.
    } else {
        changed = true;
        // Changing the flag re-creates the native window, which hides it.
        const QPoint pos = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, wanted);
        window->move(pos);
    }
    window->show();
    window->raise();
    raiseNotices();
    if (changed || !wasShown)
        window->activateWindow();
    return 1;
}

} // namespace kirimo
