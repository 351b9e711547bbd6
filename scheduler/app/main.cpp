// Kirimo: the organiser in the notification area.

#include "commandline.h"
#include "datafolder.h"
#include "fonts.h"
#include "mainwindow.h"
#include "notify.h"
#include "appicon.h"
#include "singleinstance.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const kirimo::ProgramInfo kProgram{"Kirimo", "kirimo", KIRIMO_VERSION,
                                   "Schedule book, ToDo memo and alarm clock in the notification area."};

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM, SIGINT and SIGHUP (a logout, a kill) run the shut-down saves in the
// event loop instead of losing what was typed.
void catchEndSignals(kirimo::Formsukejyuru &window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        window.shutDown(true);
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = kirimo::answerCommandLine(argc, argv, kProgram))
        return *status;
    QApplication app(argc, argv);
    kirimo::reportUnknownArguments(QCoreApplication::arguments().mid(1), kProgram);
    kirimo::setUpApplication(QStringLiteral("Kirimo"), QStringLiteral(KIRIMO_DESKTOP_ID), kirimo::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // The one image thread ends soon after the skin pictures are read.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);

    // The folders are made before the lock is taken, so that the lock's key
    // is the data folder's real path from the first start on. Seeding never
    // replaces anything, so a second start doing it too costs nothing.
    const QString programFolder = QCoreApplication::applicationDirPath();
    kirimo::DataFolders folders = kirimo::chooseDataFolders(programFolder);
    kirimo::prepareDataFolders(folders, programFolder);
    std::optional<kirimo::SingleInstance> instance(std::in_place, folders.dataFolder);
    if (!instance->claim())
        return 0;

    kirimo::Formsukejyuru window(QSystemTrayIcon::isSystemTrayAvailable());
    QObject::connect(&*instance, &kirimo::SingleInstance::raiseRequested, &window,
                     &kirimo::Formsukejyuru::restoreFromTray);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.saveNow(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.shutDown(false); });
    catchEndSignals(window);

    window.startUp(programFolder, folders);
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
