#pragma once
// One Kirimo per data folder: two copies on one data folder would overwrite
// each other's files. The first start on a data folder holds a lock for it;
// a later start asks that one to come to the front instead of running too.
// The lock is the system's own (the implementation says where it lies and
// why nobody else can take it), so it goes with the process however that ends.

#include <QObject>
#include <QString>

#include <memory>

namespace kirimo {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one that runs. Otherwise the running one
    // has been asked to come to the front, and this process should exit;
    // `token` (the desktop's activation token of this start) goes with the
    // request. When no lock can be made this process runs; problem() then
    // says why.
    bool claim(const QString &token = QString());
    QString problem() const { return m_problem; }
    // Where the lock is (empty without a lock).
    QString folder() const { return m_folder; }

    // The lock's name for a data folder, the same for every path to it.
    static QString keyFor(const QString &dataFolder);

signals:
    // A later start on the same data folder asked for this one, with the
    // activation token it was given (empty if none).
    void raiseRequested(const QString &token);

private:
    struct Lock; // the system's lock and the channel beside it
    QString m_key;
    QString m_folder;
    QString m_problem;
    std::unique_ptr<Lock> m_lock;
};

} // namespace kirimo
