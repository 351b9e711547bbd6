#pragma once
// Keeps the main window in step with its data folder while another program
// (a sync tool bringing another computer's edits) changes the files there.
//
// A held file that changes on disk is read again and shown, unless the user
// has an edit of it that is not saved yet: then the other version is kept
// beside it as "NAME (競合 YYYY-MM-DD HHMM).dat", the user's version is
// saved, and the user is told once, without blocking, what it concerns.
// Conflict copies that sync tools leave in the folder are never read and
// never deleted; the user is told of each once.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kirimo {

class DataWatch;
class Formsukejyuru;

class DataSync : public QObject
{
    Q_OBJECT
public:
    explicit DataSync(Formsukejyuru *window, QObject *parent = nullptr);
    ~DataSync() override;

    // Watches the window's data folder (after its start-up); the folder's
    // conflict copies are looked for `scanDelayMs` later, so that listing
    // years of files costs the start nothing.
    void start(int scanDelayMs = 1000);
    DataWatch &watch() { return *m_watch; }

private:
    void holdShown();
    void fileChanged(const QString &name, const QByteArray &bytes, bool exists);
    // Writes the other version beside `name`; false (and the user told) when it could not be kept.
    bool keepOther(const QString &name, const QByteArray &bytes, const QString &userSide);
    void conflictCopiesFound(const QStringList &names);

    Formsukejyuru *m_window;
    DataWatch *m_watch;
    QString m_month;
    QString m_memo;
};

} // namespace kirimo
