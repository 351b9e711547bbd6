#pragma once
// The two skins shipped with Kirimo, drawn in code: one layout shared by both
// and a colour theme each. Every picture a button uses is cut from the
// background at the button's place first, so the opaque BMP buttons blend
// into the window seamlessly.

#include "shared/skin.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

namespace kirimo::assets {

struct Theme {
    QString name; // package folder
    QString author;
    bool dark = false;
    QColor outerTop, outerBottom, outerEdge;
    QColor title;
    QColor track, tabText;
    QColor tabOnFill, tabOnText, tabOnEdge;
    QColor card, cardEdge, shadow;
    QColor chromeFill, chromeGlyph, chromeDown, closeDown, closeDownGlyph;
    QColor accent;
    QColor text;   // slot 16: labels on the card, dialog texts
    QColor dialog; // slot 17: dialog background
    QColor noticeTop, noticeBottom;
};

Theme standardTheme();
Theme nightTheme();

struct SkinPackage {
    SkinModel model;
    QList<QPair<QString, QImage>> pictures; // saved as BMP by Qt
    QString trayName;
    QImage tray; // saved as BMP with alpha
};

SkinPackage drawSkin(const Theme &theme);

} // namespace kirimo::assets
