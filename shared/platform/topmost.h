#pragma once
// The topmost band: windows that stay above all others (the bell, the
// reminder, a window brought back from the tray for a moment).

class QWidget;

namespace kirimo {

// on = 1: into the topmost band (and so to the front); on = 0: out of it,
// staying in front; any other value: nothing, result 0. Shows the window.
// Our messages to the user stay above even that band. A window that was
// shown and already in the band keeps the keyboard where it is, so that one
// kept on top by repeated calls does not take it from the user every time.
int setTopmost(QWidget *window, int on);

} // namespace kirimo
