#pragma once
// Starting Kirimo at login, as the tray menu's tick: the system's own entry
// for it is the only thing this touches; the settings file stays as it is.

#include "shared/textfile.h"

#include <QString>

namespace kirimo {

// The tick of the tray menu: whether the entry is there.
bool autostartEnabled();

// Ticking makes the entry start `programPath` (shown with `icon`, a theme
// icon name or a file path); unticking removes it.
WriteResult setAutostart(bool on, const QString &programPath, const QString &icon);

} // namespace kirimo
