#pragma once
// The launcher's feedback while a program starts (a busy cursor, a "starting"
// entry on the taskbar) lasts until the program says its start is complete,
// or until the launcher gives up. A start that only puts an icon into the
// tray, and a later start that hands itself to the running Kirimo, show no
// new window, so nothing would end it: these say so themselves.
//
// The launcher names each start with a token (on X11 the start-up
// notification's DESKTOP_STARTUP_ID, whose "_TIME" part is the time of the
// user's click, for the window manager's focus-stealing prevention).

#include <QByteArray>

class QWidget;

namespace kirimo {

// This start's token ("" when the launcher gave none), taken out of the
// environment: called before QApplication is made, so that neither Qt nor a
// program started later ends this start in our place.
QByteArray takeLaunchToken();

// This start is complete (a window has shown, or the program lives in the
// tray from now on): the launcher's feedback for `token` ends.
void endLaunchFeedback(const QByteArray &token);

// A later start handed over its token: `window`, already brought forward,
// is given that start's user time and name and asks for the focus with
// them; then that start's feedback ends.
void presentForLaunch(QWidget *window, const QByteArray &token);

} // namespace kirimo
