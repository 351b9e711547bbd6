#include "scheduler/shell/skinapply.h"

#include "shared/ui/picturebutton.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace kirimo {

namespace {

template<typename W = QWidget>
W *child(QWidget *window, const QString &name)
{
    return window->findChild<W *>(name, Qt::FindDirectChildrenOnly);
}

// Moves (and for lists and text boxes sizes) the control of one table entry.
void place(QWidget *window, const SkinModel &s, const SkinPlace &p)
{
    QWidget *w = child(window, QLatin1String(p.objectName));
    if (!w)
        return;
    const auto at = skinPosition(s, p.element);
    if (!at)
        return; // an offset passed 16 bits: it keeps its previous place
    if (const auto size = skinSize(s, p.element))
        w->setGeometry(QRect(*at, *size));
    else
        w->move(*at);
}

void colourText(QWidget *window, const SkinPlace &p, const QColor &colour)
{
    if (!p.textColour)
        return;
    if (QWidget *w = child(window, QLatin1String(p.objectName))) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, colour);
        w->setPalette(pal);
    }
}

} // namespace

SkinLayout applySkin(QWidget *window, const AppContext &ctx, QImage background)
{
    SkinLayout layout;
    const SkinModel &s = ctx.skin;

    // The window is the background picture plus a 2-pixel strip.
    if (!background.isNull()) {
        // Taken over, not copied: the image is given up for the pixmap.
        layout.background = QPixmap::fromImage(std::move(background));
    } else {
        const QString back = ctx.skinPicture(s.backPicture);
        if (!back.isEmpty())
            layout.background = QPixmap::fromImage(readPicture(back));
    }
    if (layout.usable())
        window->setFixedSize(layout.background.width() + 2, layout.background.height() + 2);

    // Pictures of the minimise and close buttons (with their pressed
    // pictures) and of the panel buttons.
    for (const SkinPlace &p : skinPlaces()) {
        if (p.picture < 0)
            continue;
        const QString name = QLatin1String(p.objectName);
        if (p.pressedPicture >= 0) {
            if (auto *b = child<PictureButton>(window, name))
                b->setPictures(ctx.skinPicture(s.skinS[p.picture]), ctx.skinPicture(s.skinS[p.pressedPicture]));
        } else if (auto *b = child<PictureBox>(window, name)) {
            b->loadPicture(ctx.skinPicture(s.skinS[p.picture]));
        }
    }
    // Element 1 of each panel button lies above element 0.
    for (int p = 0; p < 5; ++p) {
        if (QWidget *b = child(window, QLatin1String(kPanelButtonNames[2 * p + 1])))
            b->raise();
    }

    // Places, and the sizes of lists and text boxes.
    for (const SkinPlace &p : skinPlaces())
        place(window, s, p);

    // Text colour of the labels.
    if (const auto colour = skinColour(s.skinS[TextColour])) {
        for (const SkinPlace &p : skinPlaces())
            colourText(window, p, *colour);
    }
    return layout;
}

void placeOnSkin(QWidget *window, const SkinModel &skin, const QWidget *control)
{
    const QString name = control->objectName();
    for (const SkinPlace &p : skinPlaces()) {
        if (name != QLatin1String(p.objectName))
            continue;
        place(window, skin, p);
        if (const auto colour = skinColour(skin.skinS[TextColour]))
            colourText(window, p, *colour);
    }
}

} // namespace kirimo
