#pragma once
// Colouring the small skinned windows: the skin's background colour behind the
// window and its buttons, the skin's text colour on the buttons and captions.
// A slot that is empty or not a number leaves the standard colour.

#include <QList>

class QWidget;

namespace kirimo {

struct SkinModel;

void colourSkinnedWindow(QWidget *window, const QList<QWidget *> &buttons, const QList<QWidget *> &captions,
                         const SkinModel &skin);

} // namespace kirimo
