#include "helplauncher.h"

#include "notify.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace kirimo {

namespace {

struct Viewer {
    QString program;
    QStringList leadingArguments;
};

QList<Viewer> viewers()
{
    // Tests put a recording stub in place of the desktop's viewer.
    const QString stub = qEnvironmentVariable("KIRIMO_TEXT_VIEWER");
    if (!stub.isEmpty())
        return {{stub, {}}};
#ifdef Q_OS_WIN
    QList<Viewer> list;
    const QString root = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    list.append({QDir(root).filePath(QStringLiteral("notepad.exe")), {}});
    list.append({QStringLiteral("notepad.exe"), {}});
    return list;
#else
    // The desktop's handler for text files first, then common editors.
    return {
        {QStringLiteral("xdg-open"), {}},
        {QStringLiteral("gio"), {QStringLiteral("open")}},
        {QStringLiteral("gnome-text-editor"), {}},
        {QStringLiteral("gedit"), {}},
        {QStringLiteral("kate"), {}},
        {QStringLiteral("mousepad"), {}},
        {QStringLiteral("pluma"), {}},
        {QStringLiteral("xed"), {}},
        {QStringLiteral("leafpad"), {}},
    };
#endif
}

} // namespace

bool openHelpFile(const QString &path)
{
    // Absolute, so the path can never be taken for an option of the viewer.
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    for (const Viewer &viewer : viewers()) {
        const QString program = QFileInfo(viewer.program).isAbsolute()
                                    ? viewer.program
                                    : QStandardPaths::findExecutable(viewer.program);
        if (program.isEmpty())
            continue;
        // The path is one argument of its own: no shell, no splitting on blanks.
        if (QProcess::startDetached(program, viewer.leadingArguments + QStringList{file}))
            return true;
    }
    notifyUser(QStringLiteral("ヘルプを表示するプログラムを起動できませんでした。\n%1").arg(file));
    return false;
}

} // namespace kirimo
