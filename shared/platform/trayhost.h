#pragma once
// Which kind of notification area Qt's tray icon lives in. Where a
// StatusNotifierItem host is registered on the session bus (KDE Plasma, GNOME
// with the AppIndicator extension, most Wayland sessions), Qt puts the icon on
// D-Bus; such a host sends one activation for a click and never a double
// click, so that activation has to restore the window.

namespace kirimo {

// The same question Qt asks before it chooses its D-Bus tray.
bool statusNotifierHostPresent();

} // namespace kirimo
