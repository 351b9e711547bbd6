// Wayland through Qt's wayland plugin; X11 through xcb. Qt takes a list of
// platforms in QT_QPA_PLATFORM and uses the first that starts.

#include "windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kirimo {

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

class PlaceByOwner : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || w->parentWidget() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            return false;
        // The show event comes before the window is mapped: its parent is
        // given with it.
        QWindow *handle = w->windowHandle();
        QWidget *owner = QApplication::activeWindow();
        if (handle && !handle->transientParent() && owner && owner != w && owner->windowHandle())
            handle->setTransientParent(owner->windowHandle());
        return false;
    }
};

} // namespace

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

void useActivationToken(const QString &token)
{
    // Qt's Wayland plugin activates with the token in this variable, once.
    if (!token.isEmpty() && onWayland())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

QString activationToken()
{
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : wayland;
}

} // namespace kirimo
