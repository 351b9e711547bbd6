#pragma once
// The programs' own icons, drawn in code so that no picture file has to be
// found at run time: Kirimo's (a calendar sheet with a small bell) is the
// About panel's picture and the tray icon of a skin that names none.

#include <QIcon>
#include <QImage>

namespace kirimo {

// Sizes drawn into the icons; 32 is the About panel's.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

QImage programIconImage(int size);
QImage editorIconImage(int size);

QIcon programIcon();
QIcon editorIcon();

} // namespace kirimo
