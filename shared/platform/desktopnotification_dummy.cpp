// No notification server: the bell window alone tells.

#include "shared/platform/desktopnotification.h"

namespace kirimo {

DesktopNotification::DesktopNotification(QObject *parent)
    : QObject(parent)
{}

DesktopNotification::~DesktopNotification() = default;

// Nothing here changes m_id, so isShown() stays false whatever is asked for.
void DesktopNotification::show(const QString &, const QString &, const QList<Action> &) {}
void DesktopNotification::withdraw(bool) {}
// The slots still need bodies: the code moc generates for the class calls them, and linking would
// fail without.
void DesktopNotification::serverActionInvoked(uint, const QString &) {}
void DesktopNotification::serverClosed(uint, uint) {}
void DesktopNotification::send() {}
bool DesktopNotification::connectServer() { return false; }

} // namespace kirimo
