#include "shared/ui/application.h"

#include "shared/packagebuild.h"
#include "shared/ui/fonts.h"
#include "shared/ui/qttranslations.h"

#include <QApplication>
#include <QIcon>
#include <QThreadPool>

namespace kirimo {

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
