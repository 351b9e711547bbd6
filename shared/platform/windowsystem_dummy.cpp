// Windows place themselves and Qt's own frames are kept.

#include "shared/platform/windowsystem.h"

namespace kirimo {

void chooseWindowSystem() {}
void placeWindowsByOwner() {}
void onlyCloseButton(QWidget *) {}
QByteArray takeActivationToken() { return {}; }
void activateWithToken(QWidget *, const QByteArray &) {}

} // namespace kirimo
