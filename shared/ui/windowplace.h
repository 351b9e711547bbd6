#pragma once
// Where a window of either program first stands.

class QRect;
class QScreen;
class QWidget;

namespace kirimo {

// Moves a top-level window into the middle of the screen's free area (the
// screen of the window it belongs to, else the primary one), measured by its
// frame once the window system has told the frame.
void centreOnScreen(QWidget *window);

// Moves the top-level `window` 8 pixels below the frame `other`, or above it
// when the free area of `screen` (if any) has no room below; it keeps its
// left edge.
void placeClearOf(QWidget *window, const QRect &other, const QScreen *screen);

// Keeps the window system's idea of where the top-level `window` stands in
// step with where it really stands. A window manager that reparents a new
// window into its frame may report the window at the frame's first place
// (0, 0) and never again once the frame has moved; Qt then maps drops and
// moves from the wrong origin. Every press on the window tells the truth (the
// pointer's place on the screen less its place in the window), so a press
// corrects a stale position before a move or a drag can use it.
void keepPositionTrue(QWidget *window);

} // namespace kirimo
