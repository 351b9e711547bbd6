// Windows place themselves and Qt's own frames are kept.

#include "windowsystem.h"

namespace kirimo {

void chooseWindowSystem() {}
void placeWindowsByOwner() {}
void onlyCloseButton(QWidget *) {}

} // namespace kirimo
