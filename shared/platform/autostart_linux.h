#pragma once
// Start at login on Linux desktops: a desktop entry in the user's autostart
// folder (`$XDG_CONFIG_HOME/autostart/`, `~/.config/autostart/` when unset),
// named like the program's own desktop entry
// (QGuiApplication::desktopFileName()).

#include "shared/platform/autostart.h"

#include <QByteArray>

namespace kirimo {

QString autostartFilePath();

// One argument of a desktop entry's Exec key, quoted where the desktop
// entry rules ask for it; empty when it cannot be written there (a line
// break).
QString desktopExecArgument(const QString &argument);
// The command the entry runs: the installed `kirimo` when the command of that
// name on the PATH starts this very program, else the program by its path.
QString autostartCommand(const QString &programPath);
// The entry for `programPath`; `icon` is a theme icon name or a file path.
QByteArray autostartEntry(const QString &programPath, const QString &icon);

} // namespace kirimo
