// Kirimo: the organiser in the notification area.

#include "fonts.h"
#include "mainwindow.h"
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kirimo"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(kirimo::programIcon());
    kirimo::installFontSubstitutions();
    // The controls of a Japanese desktop speak its UI font; one font family for
    // all keeps a single font file loaded.
    QApplication::setFont(kirimo::pGothic(9));
    // Qt converts large images on pool threads; for a few skin pictures one
    // thread is plenty, and each further thread costs memory for the whole run.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(2000);

    const QString programFolder = QCoreApplication::applicationDirPath();
    std::optional<kirimo::SingleInstance> instance(std::in_place, programFolder);
    if (!instance->claim())
        return 0;

    kirimo::Formsukejyuru window(QSystemTrayIcon::isSystemTrayAvailable());
    QObject::connect(&*instance, &kirimo::SingleInstance::raiseRequested, &window,
                     &kirimo::Formsukejyuru::restoreFromTray);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.saveNow(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.shutDown(false); });
    catchEndSignals(window);

    window.startUp(programFolder);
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
