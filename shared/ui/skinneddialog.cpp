#include "skinneddialog.h"

#include "skin.h"

#include <QAbstractButton>

namespace kirimo {

void colourSkinnedWindow(QWidget *window, const QList<QWidget *> &buttons, const QList<QWidget *> &captions,
                         const SkinModel &skin)
{
    const std::optional<QColor> back = skinColour(skin.skinS[BackgroundColour]);
    const std::optional<QColor> text = skinColour(skin.skinS[TextColour]);
    if (back) {
        QPalette p = window->palette();
        p.setColor(QPalette::Window, *back);
        window->setPalette(p);
        window->setAutoFillBackground(true);
    }
    for (QWidget *b : buttons) {
        QPalette p = b->palette();
        if (back)
            p.setColor(QPalette::Button, *back);
        if (text)
            p.setColor(QPalette::ButtonText, *text);
        b->setPalette(p);
    }
    if (text) {
        for (QWidget *c : captions) {
            QPalette p = c->palette();
            p.setColor(QPalette::WindowText, *text);
            c->setPalette(p);
        }
    }
}

void makeSpringBack(QAbstractButton *button)
{
    button->setCheckable(true);
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { button->setChecked(false); });
}

} // namespace kirimo
