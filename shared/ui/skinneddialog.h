#pragma once
// What the small skinned windows (alarm, hourglass, ToDo memo, calendar)
// share: the skin's background colour behind the window and its buttons, the
// skin's text colour on the buttons and captions, and the push-like check
// buttons that spring back after each click.

#include <QList>

class QAbstractButton;
class QWidget;

namespace kirimo {

struct SkinModel;

// A slot that is empty or not a number leaves the standard colour.
void colourSkinnedWindow(QWidget *window, const QList<QWidget *> &buttons, const QList<QWidget *> &captions,
                         const SkinModel &skin);

// Makes the button checkable and sets it back to unchecked on each click,
// before any handler connected later runs: it looks pressed only while held.
void makeSpringBack(QAbstractButton *button);

} // namespace kirimo
