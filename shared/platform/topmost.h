#pragma once
// The topmost band: windows that stay above all others (the bell, the
// reminder, a window brought back from the tray for a moment).

#include <functional>

class QWidget;

namespace kirimo {

// on: into the topmost band (and so to the front); off: out of it, staying
// in front. Shows the window; false when there is none. What asked to stay
// above even that band (keepAboveTopmost) is raised again. A window that was
// shown and already in the band keeps the keyboard where it is, so that one
// kept on top by repeated calls does not take it from the user every time.
bool setTopmost(QWidget *window, bool on);

// `raise` is called after every setTopmost: our messages to the user stay
// above the band. One caller; a later call replaces it.
void keepAboveTopmost(std::function<void()> raise);

// The system's part of setTopmost (each system's implementation provides
// it): the band, showing, raising and the keyboard.
void placeInTopmostBand(QWidget *window, bool on);

} // namespace kirimo
