#pragma once
// Whether a notification area exists, and when one comes or goes: panels
// start after the programs of a login, and are restarted. Two kinds are
// watched: a StatusNotifierItem host on the session bus (KDE Plasma, GNOME
// with the AppIndicator extension, xfce4-panel, most Wayland sessions) and the
// classic X11 tray (the owner of the tray manager selection). Watching costs
// nothing while nothing changes: the bus and the X server tell each change.

#include <QObject>
#include <QString>

namespace kirimo {

class TrayWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins watching and asks once, without waiting for the answer:
    // changed() brings it. Asking needs the session bus, so a program calls
    // this after its first frame unless it has no window to show.
    virtual void start() = 0;
    // The first answer has come.
    virtual bool known() const = 0;
    // A StatusNotifierItem host is registered on the session bus.
    virtual bool statusNotifierHost() const = 0;
    // An X11 tray manager owns its selection.
    virtual bool classicTray() const = 0;
    // Names the host of that kind in place, and changes when another one
    // takes over (the panel restarted): an icon shown by the old one is gone.
    virtual QString hostId(bool statusNotifier) const = 0;

    // The kind Qt gave the first icon, shown a moment ago (it keeps that
    // kind for the program's life): the D-Bus one when a host answered its
    // own question then, which may come out otherwise than ours a moment
    // before, as a starting panel offers both kinds one after the other.
    // `guess`: ours.
    virtual bool firstIconOverStatusNotifier(bool guess) const { return guess; }

signals:
    // After the first answer and after each change.
    void changed();
};

// This system's watch, owned by `parent`.
TrayWatch *makeTrayWatch(QObject *parent);

} // namespace kirimo
