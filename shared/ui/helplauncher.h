#pragma once
#include <QString>

namespace kirimo {

// Opens a text file in the desktop's plain-text viewer without waiting. The
// path goes to the viewer as one argument, never through a shell. Returns
// false (and tells the user without blocking) when no viewer could be started.
bool openHelpFile(const QString &path);

} // namespace kirimo
