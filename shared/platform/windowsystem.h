#pragma once
// The window system the programs run on, and what it leaves to them.

#include <QByteArray>

class QWidget;

namespace kirimo {

// Before the application object: on Wayland, a Qt without its Wayland
// plugin (or without a compositor to reach) runs the program through
// XWayland instead of ending it.
void chooseWindowSystem();

// After the application object: where the compositor places every window
// itself (Wayland), a window opened from one of ours is given that window as
// its parent, so that it is placed over it rather than anywhere.
void placeWindowsByOwner();

// A dialog whose frame offers only its close button: the window manager
// follows the window's hints on X11; on Wayland, where Qt draws the frame
// with every button, the dialog draws its own title strip (caption and
// close button, moved by the compositor when dragged).
void onlyCloseButton(QWidget *dialog);

// Before the application object: the activation token a Wayland launcher
// gave this start (XDG_ACTIVATION_TOKEN; "" for none), taken out of the
// environment so that no program started from here later spends it.
QByteArray takeActivationToken();

// A later start came with a launcher's token: on Wayland, where a window is
// given the focus only with one (xdg-activation-v1, where the compositor
// offers it), `window` asks for it with that token, once it is mapped;
// a hidden or minimised window is left as it is.
void activateWithToken(QWidget *window, const QByteArray &token);

} // namespace kirimo
