#pragma once
// Where a window of either program first stands.

class QWidget;

namespace kirimo {

// Moves a top-level window into the middle of the screen's free area (the
// screen of the window it belongs to, else the primary one), measured by its
// frame once the window system has told the frame.
void centreOnScreen(QWidget *window);

} // namespace kirimo
