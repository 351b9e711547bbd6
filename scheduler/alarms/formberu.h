#pragma once
// The bell: rings the alarm sound chosen in the settings every half second and
// stays on top until it is clicked. One window serves the alarms and the
// hourglass; a new message replaces the shown one.

#include "scheduler/alarms/messagewindow.h"

class QTimer;

namespace kirimo {

class SoundDevice;

class Formberu : public MessageWindow
{
    Q_OBJECT
public:
    static constexpr int kRingIntervalMs = 500;
    // How long "5分後にもう一度" puts the ring off.
    static constexpr int kSnoozeMinutes = 5;

    explicit Formberu(const AppContext &ctx, QWidget *parent = nullptr);

    // Opens the sound and reads the picture; the first sound comes half a second later.
    void load();
    // Shows `message`; an open bell keeps ringing with the new text.
    void ring(const QString &message);
    // The two ways to stop, for the keys here and for a desktop notification's
    // actions: stop() as a click does; snooze() stops too and asks for the
    // same message again kSnoozeMinutes later (snoozeRequested).
    void stop();
    void snooze();

signals:
    // The bell was stopped without a snooze (click, Esc, Enter, closed).
    void stopped();
    void snoozeRequested(const QString &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ringAgain();

    SoundDevice *m_device;
    QTimer *m_timer;
    bool m_snoozing = false;
};

} // namespace kirimo
