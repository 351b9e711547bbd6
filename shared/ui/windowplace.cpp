/*
 * Places top-level windows by their frame rectangle and corrects a stale native position when the
 * mouse is pressed. placeClearOf() and centreOnScreen() each make one move and keep nothing.
 * keepPositionTrue() leaves an event filter behind: the widget's events tell it when the native
 * window appears or is replaced, and presses on that native window supply the true position.
 */
#include "shared/ui/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kirimo {

void placeClearOf(QWidget *window, const QRect &other, const QScreen *screen)
{
    constexpr int kGap = 8;
    QRect frame = window->frameGeometry();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // QRect::bottom() is the last row inside, hence the extra 1: with `other` on rows 100 to 149
    // the top goes to 158 and rows 150 to 157 stay free.
    frame.moveTop(other.bottom() + 1 + kGap);
    if (area.isValid() && frame.bottom() > area.bottom())
        frame.moveBottom(other.top() - 1 - kGap);
    window->move(frame.topLeft());
}

void centreOnScreen(QWidget *window)
{
    const QWidget *owner = window->parentWidget();
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

namespace {

// Wayland: a window knows no position of its own, and one set during the
// press would take the press from the compositor's move.
bool placedByCompositor() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

class PositionKeeper : public QObject
{
public:
    explicit PositionKeeper(QWidget *window)
        : QObject(window)
        , m_widget(window)
    {
        window->installEventFilter(this);
        watchWindow();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget) {
            // The native window is made at the first show and made anew when
            // the window's flags change.
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                watchWindow();
        } else if (event->type() == QEvent::MouseButtonPress && !placedByCompositor()) {
            // The filter sits on the widget and its native window only, so whatever is not the
            // widget is a QWindow.
            auto *window = static_cast<QWindow *>(watched);
            const auto *press = static_cast<QMouseEvent *>(event);
            const QPoint truth = (press->globalPosition() - press->position()).toPoint();
            if (truth != window->position())
                window->setPosition(truth);
        }
        return false;
    }

private:
    void watchWindow()
    {
        QWindow *window = m_widget->windowHandle();
        if (window == m_window)
            return;
        // The QPointer is null once the native window is destroyed, so only a window that still
        // lives has its filter removed.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        if (m_window)
            m_window->installEventFilter(this);
    }

    QWidget *m_widget;
    QPointer<QWindow> m_window;
};

} // namespace

// The window is the keeper's parent and deletes it.
void keepPositionTrue(QWidget *window) { new PositionKeeper(window); }

} // namespace kirimo
