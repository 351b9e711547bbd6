#pragma once
// Which skin the main window is laid out from. The skin named in the settings
// when it can be used; else the first installed one that can (the settings
// file keeps its name until the user chooses another); with none at all, a
// layout of our own with plain buttons, so that every panel and the close
// button can still be reached.

#include "shared/skin.h"

#include <QImage>
#include <QString>

namespace kirimo {

// Why a skin cannot be used, or empty when it can: its set.ini must be read
// and its background picture loaded. (A button whose picture is missing gets
// a plain button in its place, so the window stays reachable.) `model` gets
// the skin when it can be used, and `background` the picture as loaded, so
// that laying out the window need not decode it again.
QString skinProblem(const QString &skinRoot, const QString &skinName, SkinModel *model = nullptr,
                    QImage *background = nullptr);

struct SkinChoice {
    QString skinName;  // the skin in use (with its backslash); empty: the built-in layout
    SkinModel model;   // its model, or the built-in layout
    QImage background; // its background picture, null with the built-in layout
    QString problem;   // why the named skin (or, when none was named, any skin) is not used
    // What to tell the user, once: empty when the named skin is in use or
    // when none was named and an installed one is used.
    QString message;
};
SkinChoice chooseSkin(const QString &skinRoot, const QString &namedSkin);

// The layout without a skin: pairs as a skin gives them, no pictures.
SkinModel builtInLayout();
constexpr int kBuiltInWidth = 520;
constexpr int kBuiltInHeight = 340;
// Panel buttons of the built-in layout: pair 18 + 2 * panel, this size; the
// minimise and close buttons at pairs 16 and 17.
constexpr int kBuiltInButtonHeight = 24;
constexpr int kBuiltInPanelButtonWidth = 78;
constexpr int kBuiltInChromeButtonWidth = 50;

} // namespace kirimo
