// Tailora: the skin editor of Kirimo.

#include "shared/appicon.h"
#include "shared/commandline.h"
#include "shared/datafolder.h"
#include "shared/platform/topmost.h"
#include "shared/platform/windowsystem.h"
#include "shared/ui/application.h"
#include "shared/ui/fonts.h"
#include "shared/ui/notify.h"
#include "skin-editor/authoring/ui/authoring.h"
#include "skin-editor/formmein.h"

#include <QApplication>
#include <QDir>

namespace {
const kirimo::ProgramInfo kProgram{"Tailora", "tailora", KIRIMO_VERSION, "Skin editor for Kirimo."};
} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = kirimo::answerCommandLine(argc, argv, kProgram))
        return *status;
    kirimo::chooseWindowSystem();
    kirimo::setUpMemory();
    kirimo::startFontSetUp();
    QApplication app(argc, argv);
    kirimo::placeWindowsByOwner();
    kirimo::reportUnknownArguments(QCoreApplication::arguments().mid(1), kProgram);
    kirimo::setUpApplication(QStringLiteral("Tailora"), QStringLiteral(TAILORA_DESKTOP_ID), kirimo::editorIcon());
    // A window raised into the topmost band must not cover a message.
    kirimo::keepAboveTopmost(&kirimo::raiseNotices);

    // The skins Kirimo reads: beside the programs, or the user's own copies
    // when the program folder is installed read-only.
    const kirimo::DataFolders folders = kirimo::prepareProgramFolders(QCoreApplication::applicationDirPath());
    if (!folders.writable)
        kirimo::notifyNothingKept(QStringLiteral("スキンを保存できる場所がありません（%1 に書き込めません）。\n"
                                                 "スキンを開いて見ることはできますが、変更は保存されません。")
                                      .arg(QDir::toNativeSeparators(folders.skinRoot)));

    kirimo::Formmein window(folders.shipped, folders.skinRoot);
    new kirimo::tailora::Authoring(&window);
    window.showAtStart();
    return app.exec();
}
