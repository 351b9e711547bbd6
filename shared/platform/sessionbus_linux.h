#pragma once
// The desktop's session bus, when there is one to ask.

#include <QFileInfo>
#include <QString>

namespace kirimo {

// Without a session bus address (and no bus socket in the runtime folder)
// there is no desktop bus: connecting would make libdbus try to autolaunch
// one, which costs some 170 ms for nothing.
inline bool sessionBusKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace kirimo
