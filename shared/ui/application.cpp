#include "shared/ui/application.h"

#include "shared/packagebuild.h"
#include "shared/ui/fonts.h"
#include "shared/ui/qttranslations.h"

#include <QApplication>
#include <QIcon>
#include <QThreadPool>

#include <malloc.h>

namespace kirimo {

void setUpMemory(bool largeFiles)
{
#if defined(M_ARENA_MAX) && defined(M_MMAP_THRESHOLD)
    // One heap for the program's few threads: with a heap of its own, the
    // font thread would keep what fontconfig freed out of the others' reach
    // for as long as the program runs.
    mallopt(M_ARENA_MAX, 1);
    // Blocks of 8 MiB and more come from the system and go back to it when
    // freed, whatever was freed before: a large file read whole (up to
    // 64 MiB) then never stays in the heap after it, and its room can be
    // asked for in huge pages. Smaller blocks, and up to 16 MiB of free
    // room at the heap's top, are kept for reuse, so that working on a file
    // of a few MiB does not take new room from the system each time. Not
    // for the editor, which reads no large files.
    if (largeFiles) {
        mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    }
#else
    Q_UNUSED(largeFiles);
#endif
}

void setUpApplication(const QString &name, const QString &desktopFileName, const QIcon &icon)
{
    QApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(desktopFileName);
    QApplication::setWindowIcon(icon);
    installQtTranslations();
    installFontSubstitutions();
    QApplication::setFont(pGothic(9));
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

DataFolders prepareProgramFolders(const QString &programFolder)
{
    DataFolders folders = chooseDataFolders(programFolder);
    prepareDataFolders(folders);
    if (folders.writable)
        removePackageLeftovers(folders.skinRoot);
    return folders;
}

} // namespace kirimo
