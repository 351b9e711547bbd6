// Kirimo: the organiser in the notification area.

#include "scheduler/shell/mainwindow.h"
#include "shared/appicon.h"
#include "shared/commandline.h"
#include "shared/datafolder.h"
#include "shared/packagebuild.h"
#include "shared/platform/endrequest.h"
#include "shared/platform/singleinstance.h"
#include "shared/platform/topmost.h"
#include "shared/platform/windowsystem.h"
#include "shared/ui/application.h"
#include "shared/ui/notify.h"

#include <QApplication>
#include <QSessionManager>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const kirimo::ProgramInfo kProgram{"Kirimo", "kirimo", KIRIMO_VERSION,
                                   "Schedule book, ToDo memo and alarm clock in the notification area."};

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = kirimo::answerCommandLine(argc, argv, kProgram))
        return *status;
    kirimo::chooseWindowSystem();
    QApplication app(argc, argv);
    kirimo::placeWindowsByOwner();
    // "--try-skin NAME": Tailora's "Kirimoで試す", the package NAME of the skin
    // root shown for this run (by the running Kirimo, if there is one).
    QStringList arguments = QCoreApplication::arguments().mid(1);
    std::optional<QString> trialSkin;
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--try-skin")) {
        trialSkin = arguments.at(1);
        arguments.remove(0, 2);
    }
    kirimo::reportUnknownArguments(arguments, kProgram);
    kirimo::setUpApplication(QStringLiteral("Kirimo"), QStringLiteral(KIRIMO_DESKTOP_ID), kirimo::programIcon());
    // A window raised into the topmost band must not cover a message.
    kirimo::keepAboveTopmost(&kirimo::raiseNotices);
    QApplication::setQuitOnLastWindowClosed(false);
    // The one image thread ends soon after the skin pictures are read.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);

    // The folders are made before the lock is taken, so that the lock's key
    // is the data folder's real path from the first start on. Seeding never
    // replaces anything, so a second start doing it too costs nothing.
    const QString programFolder = QCoreApplication::applicationDirPath();
    kirimo::DataFolders folders = kirimo::chooseDataFolders(programFolder);
    kirimo::prepareDataFolders(folders);
    // A skin whose building was cut short by a kill left its hidden folder.
    if (folders.writable)
        kirimo::removePackageLeftovers(folders.skinRoot);
    std::optional<kirimo::SingleInstance> instance(std::in_place, folders.dataFolder);
    if (!instance->claim(trialSkin ? kirimo::SingleInstance::trySkinMessage(*trialSkin) : QByteArray()))
        return 0;

    kirimo::Formsukejyuru window(true);
    QObject::connect(&*instance, &kirimo::SingleInstance::raiseRequested, &window,
                     &kirimo::Formsukejyuru::restoreFromTray);
    // Whatever the peer sends is read strictly; Kirimo checks the name too.
    QObject::connect(&*instance, &kirimo::SingleInstance::messageReceived, &window, [&window](const QByteArray &m) {
        if (const std::optional<QString> skin = kirimo::SingleInstance::readTrySkinMessage(m))
            window.trySkin(*skin);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.saveNow(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.shutDown(false); });
    // A logout or a kill runs the shut-down saves instead of losing what was typed.
    kirimo::onEndRequested(&window, [&window] { window.shutDown(true); });

    window.startUp(programFolder, folders);
    if (trialSkin)
        window.trySkin(*trialSkin);
    if (!instance->problem().isEmpty())
        kirimo::notifyUser(instance->problem());
    const int status = app.exec();
    // The shut-down has run on the way out of the event loop: everything is
    // saved. Ending here, instead of taking down the windows, the sound
    // thread (which may be waiting on the sound device or a soundfont) and
    // the libraries loaded for sound one by one, ends the process at once.
    window.shutDown(false);
    instance.reset(); // the single-instance socket goes with it
    std::fflush(nullptr);
    std::_Exit(status);
}
