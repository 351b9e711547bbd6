#pragma once
// A help file (plain text) in a read-only window of our own: the last resort
// when no program of the system's shows it, which always works. One window
// per file; asked again, the same window comes to the front.

class QString;
class QWidget;

namespace kirimo {

// Shows the file at `path` with the window title `title`, reading it when
// its window is made. Help files are UTF-8; one saved by a Windows editor in
// code page 932 is read as that.
QWidget *showHelpWindow(const QString &path, const QString &title);

// The window open for `path`, if any.
QWidget *helpWindow(const QString &path);

} // namespace kirimo
