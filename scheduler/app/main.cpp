// Kirimo: the organiser in the notification area.

#include "scheduler/schedule/schedulebook.h"
#include "scheduler/shell/datasync.h"
#include "scheduler/shell/mainwindow.h"
#include "shared/appicon.h"
#include "shared/commandline.h"
#include "shared/datafolder.h"
#include "shared/dataplace.h"
#include "shared/platform/endrequest.h"
#include "shared/platform/launchfeedback.h"
#include "shared/platform/singleinstance.h"
#include "shared/platform/topmost.h"
#include "shared/platform/windowsystem.h"
#include "shared/ui/application.h"
#include "shared/ui/fonts.h"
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
    // The launcher's name for this start: ended here when the start is
    // complete, or handed to the Kirimo that runs already.
    const QByteArray launchToken = kirimo::takeLaunchToken();
    // A Wayland launcher's token: for the window this start shows, or handed
    // to the Kirimo that runs already, which comes forward with it. One token
    // crosses to it, this one where a launcher gave both.
    const QByteArray activationToken = kirimo::takeActivationToken();
    const QByteArray handedToken = activationToken.isEmpty() ? launchToken : activationToken;
    kirimo::setUpMemory(true);
    kirimo::startFontSetUp();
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
    kirimo::DataFolders folders = kirimo::prepareProgramFolders(programFolder);
    // A folder the user chose on the settings panel, in place of this one;
    // the lock is the chosen folder's.
    const QString ownDataFolder = folders.dataFolder;
    kirimo::useChosenDataFolder(folders);
    auto instance = std::make_unique<kirimo::SingleInstance>(folders.dataFolder);
    if (!instance->claim(trialSkin ? kirimo::SingleInstance::trySkinMessage(*trialSkin) : QByteArray(), handedToken))
        return 0;

    // The month shown first is read on another thread while the window is made.
    kirimo::ScheduleBook::readAheadCurrentMonth(folders.dataFolder);
    kirimo::Formsukejyuru window(true, nullptr, kirimo::ListViews::WhenAsked);
    auto answer = [&window](kirimo::SingleInstance *lock) {
        QObject::connect(lock, &kirimo::SingleInstance::raiseRequested, &window, [&window](const QByteArray &token) {
            window.restoreFromTray();
            // Each acts on its own window system only.
            kirimo::presentForLaunch(&window, token);
            kirimo::activateWithToken(&window, token);
        });
        // Whatever the peer sends is read strictly; Kirimo checks the name too.
        QObject::connect(lock, &kirimo::SingleInstance::messageReceived, &window, [&window](const QByteArray &m) {
            if (const std::optional<QString> skin = kirimo::SingleInstance::readTrySkinMessage(m))
                window.trySkin(*skin);
        });
    };
    answer(instance.get());
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.saveNow(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.shutDown(false); });
    // A logout or a kill runs the shut-down saves instead of losing what was typed.
    kirimo::onEndRequested(&window, [&window] { window.shutDown(true); });

    window.startUp(programFolder, folders);
    if (trialSkin)
        window.trySkin(*trialSkin);
    // Shown, or in the tray (where no window maps): the start is complete.
    kirimo::endLaunchFeedback(launchToken);
    // The window this start shows (none for a start into the tray) takes the
    // focus with the launcher's token, as the launcher meant it to.
    kirimo::activateWithToken(&window, activationToken);
    // Edits that another computer's copy brings in through a sync tool.
    kirimo::DataSync sync(&window);
    sync.setOwnDataFolder(ownDataFolder);
    // Moving the data folder: the new folder's lock is taken first (and the
    // old kept) until the move is done or given up.
    std::unique_ptr<kirimo::SingleInstance> previous;
    sync.setRelock([&](const QString &folder) {
        if (folder.isEmpty()) { // done: the old folder is free
            previous.reset();
            return true;
        }
        if (previous && kirimo::SingleInstance::keyFor(folder) == previous->key()) {
            instance = std::move(previous); // given up: back to the old one
            return true;
        }
        auto next = std::make_unique<kirimo::SingleInstance>(folder);
        if (!next->claim())
            return false;
        answer(next.get());
        previous = std::move(instance);
        instance = std::move(next);
        return true;
    });
    sync.start();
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
