#pragma once
// The desktop's programs for text, tried one after the other: each is started
// without blocking and its exit status is awaited (a handler such as xdg-open
// that finds no program for text files only fails after it has started), and
// the next is tried when one cannot be started or fails. The file goes to a
// program as one argument of its own, never through a shell.

#include "shared/platform/textviewer.h"

#include <QList>
#include <QStringList>

namespace kirimo {

class DesktopTextViewer : public TextViewer
{
public:
    struct Program {
        QString program; // a name looked up in PATH, or an absolute path
        QStringList leadingArguments;
    };
    // The desktop's handler for text files first, then common editors.
    static QList<Program> desktopPrograms();

    // A program still running after this long has shown the file: a failure
    // after that is not the file's and leads to no other program.
    static constexpr int kShownAfterMs = 5000;

    explicit DesktopTextViewer(const QList<Program> &programs = desktopPrograms(), int shownAfterMs = kShownAfterMs)
        : m_programs(programs)
        , m_shownAfterMs(shownAfterMs)
    {}

    void show(const QString &path, std::function<void(const QString &program)> answer) override;

private:
    QList<Program> m_programs;
    int m_shownAfterMs;
};

} // namespace kirimo
