/*
 * Repeats a sound from a timer for as long as a message window is open. load() opens the sound and
 * starts the timer, and ring() sets the text and shows the window. stop(), snooze() and a click
 * all end in closeEvent(), which silences the timer and the device and emits stopped() unless a
 * snooze was asked for.
 */
#include "scheduler/alarms/formberu.h"

#include "scheduler/common/appcontext.h"
#include "shared/platform/topmost.h"
#include "shared/sound/sounddevice.h"
#include "shared/ui/windowplace.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace kirimo {

Formberu::Formberu(const AppContext &ctx, QWidget *parent)
    : MessageWindow(ctx, parent)
    , m_device(new SoundDevice(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Formberu"));
    m_device->setObjectName(QStringLiteral("MMControl1"));
    m_device->setDeviceType(QStringLiteral("WaveAudio"));
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kRingIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &Formberu::ringAgain);
    setHint(QStringLiteral("クリック・Enter で止める　S：5分後にもう一度"));
}

void Formberu::load()
{
    m_device->setFileName(m_ctx.dataFile(m_ctx.soundFile));
    m_device->command(SoundCommand::Open);
    loadPicture();
    m_timer->start();
}

void Formberu::ring(const QString &message)
{
    setMessage(message);
    if (!isVisible()) {
        centreOnScreen(this);
        show();
    }
    // The keys reach the bell without a click first.
    activateWindow();
}

void Formberu::stop() { close(); }

void Formberu::snooze()
{
    // Has to be set before close(), because closeEvent() reads it to leave out stopped(). Nothing
    // sets it back, as the window deletes itself once closed.
    m_snoozing = true;
    emit snoozeRequested(message());
    close();
}

void Formberu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        stop();
        return;
    case Qt::Key_S:
        snooze();
        return;
    default:
        MessageWindow::keyPressEvent(event);
    }
}

void Formberu::ringAgain()
{
    // Asked for at each timeout, not just when the window is first shown.
    setTopmost(this, true);
    m_device->command(SoundCommand::Prev);
    m_device->command(SoundCommand::Play);
}

void Formberu::closeEvent(QCloseEvent *event)
{
    // Deletion after a close waits for the event loop, so a timer left running could still ring
    // once more.
    m_timer->stop();
    m_device->command(SoundCommand::Stop);
    if (!m_snoozing)
        emit stopped();
    event->accept();
}

} // namespace kirimo
