// Start at login is not offered: the entry is never there, and ticking it
// says so.

#include "shared/platform/autostart.h"

namespace kirimo {

bool autostartEnabled() { return false; }

WriteResult setAutostart(bool on, const QString &, const QString &)
{
    if (!on)
        return {};
    return {false, QStringLiteral("このシステムでは使えません。"), QString()};
}

} // namespace kirimo
