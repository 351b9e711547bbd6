// The D-Bus host through the owner of org.kde.StatusNotifierWatcher and its
// host signals; the X11 tray through the MANAGER message a new tray manager
// sends to the root window and the DestroyNotify of the one in place. Both
// answers come asynchronously: nothing here waits for the bus.

#include "shared/platform/traywatch.h"

#include "shared/platform/sessionbus_linux.h"
#include "shared/platform/x11_linux.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace kirimo {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// A watcher that does not answer within this time counts as none.
constexpr int kAnswerMs = 1500;

// The classic tray of the display's default screen.
class ClassicTray : public QAbstractNativeEventFilter
{
public:
    explicit ClassicTray(std::function<void()> changed)
        : m_changed(std::move(changed))
    {
        m_c = x11Connection();
        if (!m_c)
            return;
        int screen = 0;
        const QByteArray display = qgetenv("DISPLAY");
        if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
            screen = display.mid(dot + 1).toInt();
        m_selection = internAtom(m_c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
        m_manager = internAtom(m_c, "MANAGER");
        // Qt already listens to the root window's structure, where MANAGER comes.
        QCoreApplication::instance()->installNativeEventFilter(this);
        lookUp();
    }
    ~ClassicTray() override
    {
        if (m_c && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    xcb_window_t owner() const { return m_owner; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        switch (e->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
            if (m->type == m_manager && m->format == 32 && m->data.data32[1] == m_selection)
                lookUp();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *d = reinterpret_cast<const xcb_destroy_notify_event_t *>(e);
            if (m_owner && d->window == m_owner)
                lookUp();
            break;
        }
        default:
            break;
        }
        return false; // Qt's own tray icon follows the same events
    }

private:
    void lookUp()
    {
        xcb_get_selection_owner_reply_t *r =
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr);
        const xcb_window_t owner = r ? r->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(r);
        if (owner != XCB_WINDOW_NONE) {
            // Told when it goes. Qt asks the same of this window, so the
            // mask is the one it sets too.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, owner, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(m_c);
        }
        if (owner == m_owner)
            return;
        m_owner = owner;
        if (m_changed)
            m_changed();
    }

    std::function<void()> m_changed;
    xcb_connection_t *m_c = nullptr;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
};

class LinuxTrayWatch : public TrayWatch
{
    Q_OBJECT
public:
    using TrayWatch::TrayWatch;

    void start() override
    {
        if (m_started)
            return;
        m_started = true;
        if (x11Connection())
            m_classic = std::make_unique<ClassicTray>([this] { classicChanged(); });
        if (!sessionBusKnown()) {
            m_dbusKnown = true;
            tell();
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_dbusKnown = true;
            tell();
            return;
        }
        auto *names = new QDBusServiceWatcher(kWatcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(names, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &owner) {
                    if (owner.isEmpty()) {
                        m_owner.clear();
                        m_host = false;
                        m_dbusKnown = true;
                        tell();
                    } else {
                        ask();
                    }
                });
        // A host may register with a watcher that runs already. Only the
        // watcher's own signals count: the bus passes on those of its owner.
        for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            bus.connect(kWatcher, kWatcherPath, kWatcher, QLatin1String(signal), this, SLOT(ask()));
        ask();
    }

    bool firstIconOverStatusNotifier(bool guess) const override
    {
        // A classic icon is a window of Qt's own, shown as the icon is while
        // a tray manager is there; a D-Bus one has none.
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::any_of(windows.cbegin(), windows.cend(),
                        [](const QWidget *w) { return w->objectName() == QLatin1String("QSystemTrayIconSys"); }))
            return false;
        return classicTray() || guess;
    }

    bool known() const override { return m_started && m_dbusKnown; }
    bool statusNotifierHost() const override { return m_host; }
    bool classicTray() const override { return m_classic && m_classic->owner() != XCB_WINDOW_NONE; }
    QString hostId(bool statusNotifier) const override
    {
        if (statusNotifier)
            return m_host ? m_owner : QString();
        return classicTray() ? QString::number(m_classic->owner()) : QString();
    }

public slots:
    void ask()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kWatcher, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
        const int asked = ++m_asked;
        auto *call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, kAnswerMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, asked] {
            call->deleteLater();
            if (asked != m_asked)
                return; // a later question is on its way
            const QDBusMessage reply = call->reply();
            const bool host = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                              && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
            const QString owner = host ? reply.service() : QString();
            const bool first = !m_dbusKnown;
            m_dbusKnown = true;
            if (first || host != m_host || owner != m_owner) {
                m_host = host;
                m_owner = owner;
                tell();
            }
        });
    }

private:
    void classicChanged()
    {
        if (known())
            tell();
    }
    void tell() { emit changed(); }

    bool m_started = false;
    bool m_dbusKnown = false;
    bool m_host = false;
    QString m_owner;
    int m_asked = 0;
    std::unique_ptr<ClassicTray> m_classic;
};

} // namespace

TrayWatch *makeTrayWatch(QObject *parent) { return new LinuxTrayWatch(parent); }

} // namespace kirimo

#include "traywatch_linux.moc"
