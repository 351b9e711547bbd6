// org.freedesktop.Notifications on the session bus, through Qt D-Bus. Only
// the server's own signals are taken (Qt matches them to the current owner of
// its name), and of those only the ones for our own notification.

#include "shared/platform/desktopnotification.h"

#include "shared/platform/sessionbus_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace kirimo {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A server that has not answered by then is not there.
constexpr int kAnswerMs = 3000;
// At the end of the program: no longer than this for the server.
constexpr int kEndWaitMs = 300;
// NotificationClosed reasons: 1 expired, 2 dismissed, 3 closed by a call.

QDBusMessage call(const QString &method) { return QDBusMessage::createMethodCall(kService, kPath, kService, method); }
} // namespace

DesktopNotification::DesktopNotification(QObject *parent)
    : QObject(parent)
{}

DesktopNotification::~DesktopNotification() { withdraw(); }

bool DesktopNotification::connectServer()
{
    if (m_connected)
        return true;
    if (!sessionBusKnown())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                SLOT(serverActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this, SLOT(serverClosed(uint, uint)));
    m_connected = true;
    return true;
}

void DesktopNotification::show(const QString &summary, const QString &body, const QList<Action> &actions)
{
    if (m_wanted && summary == m_summary && body == m_body && (m_id != 0 || m_pending))
        return;
    m_summary = summary;
    m_body = body;
    m_actions = actions;
    m_wanted = true;
    if (!connectServer())
        return;
    if (!m_capsAsked) {
        // Whether the body is read as markup:
        // asked once, before the first notification.
        m_capsAsked = true;
        auto *w = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(call(QStringLiteral("GetCapabilities")), kAnswerMs), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this, w] {
            w->deleteLater();
            const QDBusPendingReply<QStringList> caps = *w;
            if (caps.isError())
                return; // no server: nothing is sent
            m_markup = caps.value().contains(QStringLiteral("body-markup"));
            m_capsKnown = true;
            if (m_wanted)
                send();
        });
        return;
    }
    if (m_capsKnown)
        send();
}

void DesktopNotification::send()
{
    if (m_pending) {
        m_resend = true;
        return;
    }
    QStringList actions;
    for (const Action &a : std::as_const(m_actions))
        actions << a.key << a.label;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2))); // critical
    if (!QGuiApplication::desktopFileName().isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    // The memo is the user's text: never read as markup.
    const QString body = m_markup ? m_body.toHtmlEscaped() : m_body;
    QDBusMessage notify = call(QStringLiteral("Notify"));
    notify << QGuiApplication::applicationDisplayName() << m_id << QString() << m_summary << body << actions << hints
           << int(0); // stays until the bell stops
    m_pending = true;
    m_sentSummary = m_summary;
    m_sentBody = m_body;
    auto *w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify, kAnswerMs), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, w] {
        w->deleteLater();
        m_pending = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            return;
        m_id = reply.value();
        if (!m_wanted) {
            withdraw(); // stopped while it was on its way
        } else if (m_resend) {
            m_resend = false;
            if (m_sentSummary != m_summary || m_sentBody != m_body)
                send();
        }
    });
}

void DesktopNotification::withdraw(bool wait)
{
    m_wanted = false;
    m_resend = false;
    if (m_id == 0)
        return; // nothing shown, or it comes and is withdrawn then
    QDBusMessage close = call(QStringLiteral("CloseNotification"));
    close << m_id;
    m_id = 0;
    if (wait)
        QDBusConnection::sessionBus().call(close, QDBus::Block, kEndWaitMs);
    else
        QDBusConnection::sessionBus().asyncCall(close, kAnswerMs);
}

void DesktopNotification::serverActionInvoked(uint id, const QString &key)
{
    if (id == 0 || id != m_id)
        return;
    for (const Action &a : std::as_const(m_actions)) {
        if (a.key == key) {
            emit actionInvoked(key);
            return;
        }
    }
}

void DesktopNotification::serverClosed(uint id, uint)
{
    if (id != 0 && id == m_id) {
        m_id = 0;
        m_wanted = false;
    }
}

} // namespace kirimo
