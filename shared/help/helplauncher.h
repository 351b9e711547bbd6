#pragma once
// Shows a help file (plain text, UTF-8) to the user, for either program: in
// the system's text viewer (textviewer.h), or, when none shows it, in a
// read-only window of our own (helpwindow.h).

#include <QObject>
#include <QString>

namespace kirimo {

class HelpLauncher : public QObject
{
    Q_OBJECT
public:
    // Starts showing `path`; `title` names our own window. Returns nullptr,
    // having told the user, when the file cannot be read. The launcher
    // deletes itself once the file is shown.
    static HelpLauncher *open(const QString &path, const QString &title);

signals:
    // The file is shown: by `program`, or (empty) in our own window.
    void shown(const QString &program);

private:
    HelpLauncher(const QString &path, const QString &title)
        : m_path(path)
        , m_title(title)
    {}
    void answered(const QString &program);

    QString m_path;
    QString m_title;
};

// Kirimo's and Tailora's help: the file in the program's folder.
void openHelpFile(const QString &path);

} // namespace kirimo
