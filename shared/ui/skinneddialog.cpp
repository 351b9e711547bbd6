/*
 * Gives small windows their skin colours, spring-back buttons, captions and Enter and Esc
 * handling. The functions keep no state between calls; what must last is tied to the widget it
 * serves, as a palette, a connection or an event filter.
 */
#include "shared/ui/skinneddialog.h"

#include "shared/skin.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>

namespace kirimo {

namespace {

class EnterAndEscape : public QObject
{
public:
    // The field is the parent, so the filter and the two functions it holds are destroyed along
    // with it. Both functions must be callable.
    EnterAndEscape(QObject *field, std::function<void()> enter, std::function<void()> escape)
        : QObject(field)
        , m_enter(std::move(enter))
        , m_escape(std::move(escape))
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_enter();
            // True stops the event here, so a memo box gets no line break from Enter.
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_escape();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_enter;
    std::function<void()> m_escape;
};

} // namespace

void colourSkinnedWindow(QWidget *window, const QList<QWidget *> &buttons, const QList<QWidget *> &captions,
                         const SkinModel &skin)
{
    const std::optional<QColor> back = skinColour(skin.skinS[BackgroundColour]);
    const std::optional<QColor> text = skinColour(skin.skinS[TextColour]);
    if (back) {
        QPalette p = window->palette();
        p.setColor(QPalette::Window, *back);
        window->setPalette(p);
        // A child widget does not paint its Window colour unless this is set.
        window->setAutoFillBackground(true);
    }
    for (QWidget *b : buttons) {
        // Starting from the button's own palette keeps the roles that the skin does not set.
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
    // A checkable button is already checked when clicked() is emitted, so this undoes the toggle.
    // setChecked() does not emit clicked(), so the slot is not entered again.
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { button->setChecked(false); });
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

void onEnterAndEscape(QWidget *field, std::function<void()> enter, std::function<void()> escape)
{
    field->installEventFilter(new EnterAndEscape(field, std::move(enter), std::move(escape)));
}

} // namespace kirimo
