// Wayland through Qt's wayland plugin; X11 through xcb. Qt takes a list of
// platforms in QT_QPA_PLATFORM and uses the first that starts.

#include "shared/platform/windowsystem.h"

#include "shared/platform/xdg-activation-v1-client-protocol.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>
#include <wayland-client.h>

namespace kirimo {

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Set on a window once its owner is decided, at its first show.
constexpr char kOwnerDecided[] = "kirimoOwnerDecided";
// Set on a window's handle whose transient parent we gave.
constexpr char kPlacedByOwner[] = "kirimoPlacedByOwner";

// Whether `window` is `of` or lies above it through transient parents.
bool ownedBy(const QWindow *window, const QWindow *of)
{
    for (const QWindow *w = window; w; w = w->transientParent()) {
        if (w == of)
            return true;
    }
    return false;
}

class PlaceByOwner : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        QWindow *handle = w->windowHandle();
        if (!w->isWindow() || !handle)
            return false;
        // A minimise is a spontaneous hide and takes nothing down.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Qt's Wayland client closes every window whose transient parent
            // it takes down: a message opened over a notice would go with
            // the notice, a main window given one would end the program.
            // What we placed over this window stands alone from now on.
            const QWindowList windows = QGuiApplication::topLevelWindows();
            for (QWindow *child : windows) {
                if (child->transientParent() == handle && child->property(kPlacedByOwner).toBool())
                    child->setTransientParent(nullptr);
            }
            return false;
        }
        if (event->type() != QEvent::Show)
            return false;
        // Only a window opening: neither its showing again (from the tray,
        // say) nor the show Qt sends when the compositor brings a minimised
        // window back, when whatever is active then would become its owner.
        if (event->spontaneous() || w->property(kOwnerDecided).toBool())
            return false;
        const Qt::WindowType type = w->windowType();
        if (w->parentWidget() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            return false;
        // The show event comes before the window is mapped: its parent is
        // given with it. Never one that lies above this window itself.
        QWidget *owner = QApplication::activeWindow();
        QWindow *ownerHandle = owner && owner != w ? owner->windowHandle() : nullptr;
        const bool placed = ownerHandle && !handle->transientParent() && !ownedBy(ownerHandle, handle);
        if (placed) {
            handle->setTransientParent(ownerHandle);
            handle->setProperty(kPlacedByOwner, true);
        }
        w->setProperty(kOwnerDecided, true);
        return false;
    }
};

// The caption and the close button above a frameless dialog; a press on it
// hands the window to the compositor's move.
class TitleStrip : public QWidget
{
public:
    static constexpr int kHeight = 26;

    explicit TitleStrip(QWidget *dialog)
        : QWidget(dialog)
        , m_dialog(dialog)
    {
        setObjectName(QStringLiteral("TitleStrip"));
        auto *caption = new QLabel(dialog->windowTitle(), this);
        caption->setObjectName(QStringLiteral("TitleCaption"));
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("TitleClose"));
        close->setText(QStringLiteral("✕"));
        close->setAutoRaise(true);
        close->setToolTip(QStringLiteral("閉じる"));
        connect(close, &QToolButton::clicked, dialog, &QWidget::close);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 2, 0);
        row->addWidget(caption, 1);
        row->addWidget(close);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            setGeometry(0, 0, m_dialog->width(), kHeight);
        return false;
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_dialog->windowHandle())
            m_dialog->windowHandle()->startSystemMove();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(108));
    }

private:
    QWidget *m_dialog;
};

// A thin frame around the frameless dialog, drawn over its edge.
class Frame : public QWidget
{
public:
    explicit Frame(QWidget *dialog)
        : QWidget(dialog)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            setGeometry(static_cast<QWidget *>(watched)->rect());
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The compositor's xdg_activation_v1 on Qt's own connection (a token names
// a surface of that connection), bound once; null where none is offered.
// Qt 6.4 asks for the focus only with a token given to it through its
// private interface, so the token of a later start is spent here.
xdg_activation_v1 *activationGlobal()
{
    static xdg_activation_v1 *activation = nullptr;
    static bool looked = false;
    if (looked)
        return activation;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *display = native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display)
        return nullptr;
    looked = true;
    // Our own queue: the registry's answers are read here, never among
    // the events Qt dispatches.
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
    wl_registry *registry = wl_display_get_registry(wrapped);
    static const wl_registry_listener listener{
        [](void *, wl_registry *r, uint32_t name, const char *interface, uint32_t) {
            if (!activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
                activation =
                    static_cast<xdg_activation_v1 *>(wl_registry_bind(r, name, &xdg_activation_v1_interface, 1));
        },
        [](void *, wl_registry *, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, nullptr);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    // The queue stays: the activation object is on it (it has no events).
    return activation;
}

void activateNow(QWindow *handle, const QByteArray &token)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", handle));
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    xdg_activation_v1 *activation = activationGlobal();
    if (!surface || !display || !activation)
        return;
    xdg_activation_v1_activate(activation, token.constData(), surface);
    wl_display_flush(display);
}

// A compositor activates only a mapped surface. Qt maps a window some time
// after show(), and a window shown again may be given a new surface (a
// change of its band makes one), while QWindow::isExposed() still tells of
// the old one: the activation waits for the window's next expose (Qt draws
// and commits the first frame in it, before the next turn of the event
// loop). A window that is not being mapped anew gets none: it is activated
// as it is after a while (long enough for a loaded machine to map one).
class ActivateWhenMapped : public QObject
{
public:
    ActivateWhenMapped(QWindow *handle, const QByteArray &token)
        : QObject(handle)
        , m_handle(handle)
        , m_token(token)
    {
        handle->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { activate(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_handle->isExposed()) {
            m_handle->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { activate(); });
        }
        return false;
    }

private:
    void activate()
    {
        if (m_done)
            return;
        m_done = true; // a token is spent by its first use
        activateNow(m_handle, m_token);
        deleteLater();
    }

    QWindow *m_handle;
    QByteArray m_token;
    bool m_done = false;
};

} // namespace

QByteArray takeActivationToken()
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    return token;
}

void activateWithToken(QWidget *window, const QByteArray &token)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    // A window minimised on purpose (the start into a taskbar) stays so.
    if (!onWayland() || token.isEmpty() || !handle || !window->isVisible() || window->isMinimized())
        return;
    new ActivateWhenMapped(handle, token);
}

void onlyCloseButton(QWidget *dialog)
{
    if (!onWayland() || !dialog)
        return;
    // Alone: beside the customising hints Qt keeps its own frame.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (QLayout *layout = dialog->layout()) {
        QMargins m = layout->contentsMargins();
        m.setTop(m.top() + TitleStrip::kHeight);
        layout->setContentsMargins(m);
    }
    new TitleStrip(dialog);
    new Frame(dialog);
}

void chooseWindowSystem()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM").trimmed();
    if (asked == "wayland" || asked == "wayland-egl") {
        qputenv("QT_QPA_PLATFORM", asked + ";xcb");
        return;
    }
    // Qt itself chooses Wayland in a Wayland session (except on GNOME, where
    // it keeps X11), then with no way back.
    if (asked.isEmpty() && qgetenv("XDG_SESSION_TYPE") == "wayland") {
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower() + qgetenv("XDG_SESSION_DESKTOP").toLower();
        if (!desktop.contains("gnome"))
            qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    }
}

void placeWindowsByOwner()
{
    if (onWayland())
        qApp->installEventFilter(new PlaceByOwner(qApp));
}

} // namespace kirimo
