#pragma once
// One Kirimo per data folder: two copies on one data folder would overwrite
// each other's files. A lock file decides who runs; a local socket beside it
// lets a second start bring the running one to the front.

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
    bool claim();

    static QString keyFor(const QString &dataFolder);

signals:
    void raiseRequested();

private:
    bool askRunningToRaise();
    bool listen();
    QString m_key;
    QString m_dir;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kirimo
