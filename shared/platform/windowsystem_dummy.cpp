// Windows place themselves and Qt's own frames are kept.

#include "shared/platform/windowsystem.h"

namespace kirimo {

void chooseWindowSystem() {}
void placeWindowsByOwner() {}
void onlyCloseButton(QWidget *) {}

} // namespace kirimo
