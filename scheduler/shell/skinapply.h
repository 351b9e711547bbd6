#pragma once
// Lays out the main window from the skin in use: background and window size,
// picture buttons, the place (and for lists and text boxes the size) of every
// element, found by object name, and the labels' text colour.

#include "appcontext.h"

#include <QPixmap>
#include <optional>

class QWidget;

namespace kirimo {

struct SkinLayout {
    QPixmap background;        // null when the skin has none that loads
    bool usable() const { return !background.isNull(); }
};

// a + offset in 16-bit arithmetic: nullopt when the result passes 32767.
std::optional<int> offsetPosition(qint16 a, int offset);

SkinLayout applySkin(QWidget *window, const AppContext &ctx);

// Object names of the panel buttons, in panel order; element i of button b is
// "<name>(i)".
extern const char *const kPanelButtons[5];

} // namespace kirimo
