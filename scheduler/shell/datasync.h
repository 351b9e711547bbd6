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

#include <functional>

class QPushButton;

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

    // "データの場所…" on the settings panel: the data are copied into the
    // chosen folder and checked, then Kirimo works there (and at every later
    // start); the old folder stays as it is and is named to the user.
    // `relock` takes the single-instance lock of a folder (false when another
    // Kirimo holds it) and, once the move is done, gives up the old one.
    using Relock = std::function<bool(const QString &folder)>;
    // The data folder the installation has by itself, under which the
    // choice is remembered; the window's folder at construction unless set.
    void setOwnDataFolder(const QString &folder) { m_ownFolder = folder; }
    void setRelock(Relock relock) { m_relock = std::move(relock); }
    // Asks for the folder (tests answer in its place).
    void setFolderChooser(std::function<QString()> choose) { m_choose = std::move(choose); }
    void chooseDataFolder();
    // False (and the user told) when the data stay where they are.
    bool moveDataFolder(const QString &folder);
    QPushButton *placeButton() const { return m_placeButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPlaceButton();
    void holdShown();
    void fileChanged(const QString &name, const QByteArray &bytes, bool exists);
    // Writes the other version beside `name`; false (and the user told) when it could not be kept.
    bool keepOther(const QString &name, const QByteArray &bytes, const QString &userSide);
    void conflictCopiesFound(const QStringList &names);

    Formsukejyuru *m_window;
    DataWatch *m_watch;
    QPushButton *m_placeButton = nullptr;
    QWidget *m_placeAnchor = nullptr;
    Relock m_relock;
    QString m_ownFolder;
    std::function<QString()> m_choose;
    QString m_month;
    QString m_memo;
};

} // namespace kirimo
