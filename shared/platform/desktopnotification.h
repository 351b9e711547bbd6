#pragma once
// One notification of the desktop's own (the notification server of the
// session): it shows above every window, on Wayland too, where no window of
// ours can stay on top. Sending never waits; where no server answers,
// nothing happens and nothing is told.

#include <QList>
#include <QObject>
#include <QString>

namespace kirimo {

class DesktopNotification : public QObject
{
    Q_OBJECT
public:
    struct Action {
        QString key;   // what actionInvoked() brings back
        QString label; // the button's text
    };

    explicit DesktopNotification(QObject *parent = nullptr);
    ~DesktopNotification() override;

    // Shows an urgent notification, or replaces the text and the actions of
    // the one this object shows. The same text again changes nothing.
    void show(const QString &summary, const QString &body, const QList<Action> &actions);
    // Takes it away from the desktop, also when it is still on its way.
    // `wait`: the program ends next, so the request is sent before it does.
    void withdraw(bool wait = false);
    // The server holds it (its id has come and it was not closed).
    bool isShown() const { return m_id != 0; }

signals:
    // The user picked an action; the notification is gone from the server.
    void actionInvoked(const QString &key);

private slots:
    void serverActionInvoked(uint id, const QString &key);
    void serverClosed(uint id, uint reason);

private:
    void send();
    bool connectServer();

    uint m_id = 0;
    bool m_connected = false;
    bool m_capsAsked = false;
    bool m_capsKnown = false;
    bool m_markup = false;
    bool m_pending = false; // a Notify is on its way
    bool m_wanted = false;  // shown, as the caller sees it
    bool m_resend = false;  // the text changed while a Notify was on its way
    QString m_summary, m_body, m_sentSummary, m_sentBody;
    QList<Action> m_actions;
};

} // namespace kirimo
