// No StatusNotifierItem hosts: the tray icon gets Qt's own activations.

#include "trayhost.h"

namespace kirimo {

bool statusNotifierHostPresent() { return false; }

} // namespace kirimo
