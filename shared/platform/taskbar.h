#pragma once
// Whether a window of ours has a button on the taskbar (and an entry in the
// pager). The bell, today's notice and the main window living in the tray
// have none; without a tray the main window needs one to be found again.

class QWidget;

namespace kirimo {

// Kept for the window's whole life, shown or hidden, from now on. Where the
// window system gives clients no say (Wayland), nothing happens.
void setSkipTaskbar(QWidget *window, bool skip);
bool skipsTaskbar(const QWidget *window);

} // namespace kirimo
