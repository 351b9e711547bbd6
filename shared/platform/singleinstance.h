#pragma once
// One Kirimo per data folder: two copies on one data folder would overwrite
// each other's files. The first start on a data folder holds a lock for it;
// a later start asks that one to come to the front instead of running too.
// The lock is the system's own (the implementation says where it lies and
// why nobody else can take it), so it goes with the process however that ends.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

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
    // `message`: what the running one is to do besides coming to the front
    // (trySkinMessage); empty for nothing else. `launchToken`: the
    // launcher's name for this start (launchfeedback.h), which the running
    // one comes forward with and ends; sent only when isLaunchToken.
    bool claim(const QByteArray &message = {}, const QByteArray &launchToken = {});
    QString problem() const { return m_problem; }
    // The private folder of the channel (empty without one).
    QString folder() const { return m_folder; }
    // The lock file: in the data folder when it can be written, else in
    // folder() (empty without a lock).
    QString lockFile() const { return m_lockFile; }

    // The lock's name for a data folder, the same for every path to it.
    static QString keyFor(const QString &dataFolder);
    QString key() const { return m_key; }

    // The message that asks the running Kirimo to show a skin for this run,
    // and its strict reading: one line naming a folder of the skin root (no
    // folder part, not "." or "..", no control character, valid UTF-8, at
    // most 255 bytes). Anything else reads as nothing.
    static QByteArray trySkinMessage(const QString &folderName);
    static std::optional<QString> readTrySkinMessage(const QByteArray &message);
    static constexpr int kMaxMessageBytes = 1024; // a token and a message

    // A launcher's token as it may cross the channel: 1 to 255 bytes of
    // printable ASCII without a blank (what launchers and compositors make).
    static bool isLaunchToken(const QByteArray &token);
    // What crosses the channel: the token's line ("launch-token TOKEN"), if
    // any, before the message. Read back into both; a token line that is
    // not isLaunchToken reads as no token.
    static QByteArray request(const QByteArray &message, const QByteArray &launchToken);
    static std::pair<QByteArray, QByteArray> readRequest(const QByteArray &request); // message, token

signals:
    // A later start on the same data folder asked for this one; with the
    // launcher's token of that start, or "" for none.
    void raiseRequested(const QByteArray &launchToken);
    // It also sent a message (at most kMaxMessageBytes; longer ones are dropped).
    void messageReceived(const QByteArray &message);

private:
    void readConnection(int fd);

    struct Lock; // the system's lock and the channel beside it
    QString m_dataFolder;
    QString m_key;
    QString m_folder;
    QString m_lockFile;
    QString m_problem;
    std::unique_ptr<Lock> m_lock;
};

} // namespace kirimo
