#pragma once
// Lays out the main window from the skin in use: background and window size,
// picture buttons, the place (and for lists and text boxes the size) of every
// element of the shared skin layout, found by object name, and the labels'
// text colour.

#include "appcontext.h"
#include "skinlayout.h"

#include <QPixmap>

class QWidget;

namespace kirimo {

struct SkinLayout {
    QPixmap background; // null when the skin has none that loads
    bool usable() const { return !background.isNull(); }
};

SkinLayout applySkin(QWidget *window, const AppContext &ctx);

} // namespace kirimo
