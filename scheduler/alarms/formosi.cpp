/*
 * Shows a text on the notice picture and plays one tune with it. showNotice() does all of it in
 * one call, and closeEvent() stops and closes the sound device however the window is closed.
 */
#include "scheduler/alarms/formosi.h"

#include "scheduler/common/appcontext.h"
#include "shared/platform/topmost.h"
#include "shared/sound/sounddevice.h"
#include "shared/ui/windowplace.h"

#include <QCloseEvent>

namespace kirimo {

Formosi::Formosi(const AppContext &ctx, QWidget *parent)
    : MessageWindow(ctx, parent)
    , m_device(new SoundDevice(this))
{
    setObjectName(QStringLiteral("Formosi"));
    m_device->setObjectName(QStringLiteral("MM"));
    m_device->setDeviceType(QStringLiteral("Sequencer"));
}

void Formosi::showNotice(const QString &noticeText)
{
    // The picture goes first: setMessage() places the text by the window size that loadPicture()
    // fixes.
    loadPicture();
    setMessage(noticeText);
    centreOnScreen(this);
    show();
    setTopmost(this, true);
    // A repeated call would find the device still open from the last one.
    m_device->command(SoundCommand::Close);
    m_device->setFileName(m_ctx.dataFile(kNoticeTuneFileName));
    m_device->command(SoundCommand::Open);
    m_device->command(SoundCommand::Prev);
    m_device->command(SoundCommand::Play);
}

void Formosi::closeEvent(QCloseEvent *event)
{
    m_device->command(SoundCommand::Stop);
    m_device->command(SoundCommand::Close);
    event->accept();
}

} // namespace kirimo
