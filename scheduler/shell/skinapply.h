#pragma once
// Lays out the main window from the skin in use: background and window size,
// picture buttons, the place (and for lists and text boxes the size) of every
// element of the shared skin layout, found by object name, and the labels'
// text colour.

#include "scheduler/common/appcontext.h"
#include "shared/skinlayout.h"

#include <QImage>
#include <QPixmap>

class QWidget;

namespace kirimo {

struct SkinLayout {
    QPixmap background; // null when the skin has none that loads
    bool usable() const { return !background.isNull(); }
};

// `background`: the skin's background picture when it has been loaded
// already (chooseSkin does); else it is read here.
SkinLayout applySkin(QWidget *window, const AppContext &ctx, QImage background = QImage());
// Places a control made after the skin was applied, as applySkin placed the
// others (a child of `window` named in the layout; else nothing happens).
void placeOnSkin(QWidget *window, const SkinModel &skin, const QWidget *control);

} // namespace kirimo
