#pragma once
// What the small skinned windows (alarm, hourglass, ToDo memo, calendar)
// share: the skin's background colour behind the window and its buttons, the
// skin's text colour on the buttons and captions, the push-like check
// buttons that spring back after each click, their captions and the keys of
// their memo boxes.

#include <QList>

#include <functional>

class QAbstractButton;
class QLabel;
class QRect;
class QString;
class QWidget;

namespace kirimo {

struct SkinModel;

// A slot that is empty or not a number leaves the standard colour.
void colourSkinnedWindow(QWidget *window, const QList<QWidget *> &buttons, const QList<QWidget *> &captions,
                         const SkinModel &skin);

// Makes the button checkable and sets it back to unchecked on each click,
// before any handler connected later runs: it looks pressed only while held.
void makeSpringBack(QAbstractButton *button);

// A caption: a label with its object name and text at a fixed place.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

// Enter and Esc in `field` (a memo box) do what the window's OK and Cancel do,
// instead of reaching the field.
void onEnterAndEscape(QWidget *field, std::function<void()> enter, std::function<void()> escape);

} // namespace kirimo
