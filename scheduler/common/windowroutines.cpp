#include "scheduler/common/windowroutines.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kirimo {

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
