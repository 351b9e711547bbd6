#include "windowroutines.h"

#include "notify.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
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
    // Our messages stay above even the topmost band.
    raiseNotices();
    // A window that is kept on top by repeated calls (the bell) must not take
    // the keyboard away from the user every time.
    if (changed || !wasShown)
        window->activateWindow();
    return 1;
}

void waitMs(qint32 ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    const qint64 wanted = qint64(ms < 0 ? 0 : ms) + 1;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer can fire a little early; wait again for the rest.
    while (elapsed.elapsed() < wanted) {
        timer.start(int(wanted - elapsed.elapsed()));
        loop.exec();
    }
}

} // namespace kirimo
