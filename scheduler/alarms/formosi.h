#pragma once
// The start-up notice: today's entry on the notice picture, on top, with the
// notice tune played once; a click closes it and stops the tune.

#include "scheduler/alarms/messagewindow.h"

namespace kirimo {

class SoundDevice;

class Formosi : public MessageWindow
{
    Q_OBJECT
public:
    explicit Formosi(const AppContext &ctx, QWidget *parent = nullptr);

    // Shows `noticeText` (already built) and starts the tune.
    void showNotice(const QString &noticeText);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SoundDevice *m_device;
};

} // namespace kirimo
