#pragma once
// Shows a help file (plain text, UTF-8) to the user, for either program.
// The desktop's viewers are tried one after the other: each is started
// without blocking and its exit status is awaited (a handler such as
// xdg-open that finds no program for text files only fails after it has
// started), and the next is tried when one cannot be started or fails. The
// last resort is a read-only text window of our own, which always works.
// The file goes to a viewer as one argument, never through a shell.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;
class QWidget;

namespace kirimo {

class HelpLauncher : public QObject
{
    Q_OBJECT
public:
    struct Viewer {
        QString program; // a name looked up in PATH, or an absolute path
        QStringList leadingArguments;
    };
    // The desktop's handler for text files first, then common editors.
    // KIRIMO_TEXT_VIEWER, when set, replaces the list (programs separated
    // by ':'), so that tests can put stubs in their place.
    static QList<Viewer> defaultViewers();

    // A viewer still running after this long has shown the file: a failure
    // after that is not the file's and leads to no other viewer.
    static constexpr int kShownAfterMs = 5000;

    // Starts showing `path`; `title` names our own window. The launcher
    // deletes itself once it is done; a viewer that is still running when
    // the program ends is left running.
    static HelpLauncher *open(const QString &path, const QString &title,
                              const QList<Viewer> &viewers = defaultViewers());

    // Our own window for `path`, once the viewers have given up (for tests).
    static QWidget *ownWindow(const QString &path);

    void setShownAfterMs(int ms) { m_shownAfterMs = ms; }

signals:
    // The file is shown: by `program`, or (empty) in our own window.
    void shown(const QString &program);

private:
    HelpLauncher(const QString &path, const QString &title, const QList<Viewer> &viewers);
    void tryNext();
    void viewerFailed();
    void showOwnWindow();
    void done(const QString &program);

    QString m_path;
    QString m_title;
    QList<Viewer> m_viewers;
    int m_next = 0;
    int m_shownAfterMs = kShownAfterMs;
    QPointer<QProcess> m_process;
    bool m_waiting = false;
};

// Kirimo's and Tailora's help: the file in the program's folder.
void openHelpFile(const QString &path);

} // namespace kirimo
