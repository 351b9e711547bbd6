#pragma once
// The window system the programs run on, and what it leaves to them.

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

} // namespace kirimo
