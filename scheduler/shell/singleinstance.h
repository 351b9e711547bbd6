#pragma once
// One Kirimo per data folder: two copies on one data folder would overwrite
// each other's files. A lock file decides who runs; a local socket beside it
// lets a second start bring the running one to the front. Both lie only in a
// folder of this user's that nobody else may write in (mode 0700, not a
// link): anywhere else another local user could take the lock or answer in
// our place.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kirimo {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one that runs. Otherwise the running one
    // has been asked to come to the front, and this process should exit.
    // When no lock can be made this process runs; problem() then says why.
    bool claim();
    QString problem() const { return m_problem; }
    // Where the lock and the socket are (empty without a lock).
    QString folder() const { return m_dir; }

    static QString keyFor(const QString &dataFolder);
    // The session's runtime folder, /run/user/UID, or else a folder of our
    // own in the user's cache folder (made when missing): the first that is
    // this user's, mode 0700 and not a link. Empty when there is none.
    static QString lockFolder(const QString &key);

signals:
    void raiseRequested();

private:
    bool askRunningToRaise();
    bool listen();
    QString m_key;
    QString m_dir;
    QString m_problem;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kirimo
