#pragma once
// The toolbar's small pictures, drawn in code: an opening folder, a new
// sheet and a question mark.

#include <QIcon>

namespace kirimo {

QIcon openSkinIcon();
QIcon newSkinIcon();
QIcon helpIcon();

} // namespace kirimo
