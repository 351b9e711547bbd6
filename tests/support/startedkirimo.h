#pragma once
// Kirimo started in a program folder of the test's own, the way main() starts
// it: the main window made, with or without a notification area (a fake
// one the test can take away: tray), and run
// through its whole start-up. When the helper goes out of scope the window is
// shut down (once, as on any road) and then the folder removed. For the tests
// that link kirimo_shell.

#include "scheduler/shell/mainwindow.h"
#include "shared/textfile.h"
#include "tests/support/faketraywatch.h"
#include "tests/support/stagedfolder.h"

#include <memory>

namespace kirimo::test {

class StartedKirimo
{
public:
    explicit StartedKirimo(bool trayAvailable = false)
        : tray(trayAvailable ? FakeTrayWatch::Classic : FakeTrayWatch::None)
        , m_tray(trayAvailable)
    {}
    ~StartedKirimo()
    {
        if (m_window)
            m_window->shutDown(false);
    }
    StartedKirimo(const StartedKirimo &) = delete;
    StartedKirimo &operator=(const StartedKirimo &) = delete;

    StagedFolder folder;
    FakeTrayWatch tray;
    // How the window makes the lists of its hidden panels (the program
    // itself makes them after the first frame).
    ListViews hiddenLists = ListViews::WithPanel;

    // Yomelo.ini as the settings panel writes it: the alarm sound "ピッ.wav",
    // `skin` (without its backslash) in use, start-minimised on or off.
    void writeSettings(const QString &skin, bool startHidden = false) const
    {
        writeLines(folder.dataFolder() + QStringLiteral("Yomelo.ini"),
                   {QStringLiteral("ピッ.wav"), skin + QLatin1Char('\\'),
                    startHidden ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    }

    Formsukejyuru &start()
    {
        make();
        m_window->startUp(folder.path());
        return *m_window;
    }
    // The same with data folders chosen by the test.
    Formsukejyuru &start(const DataFolders &folders)
    {
        make();
        m_window->startUp(folder.path(), folders);
        return *m_window;
    }
    Formsukejyuru *window() const { return m_window.get(); }

private:
    void make()
    {
        m_window = std::make_unique<Formsukejyuru>(false, nullptr, hiddenLists);
        if (m_tray)
            m_window->setTrayWatch(&tray);
    }

    bool m_tray;
    std::unique_ptr<Formsukejyuru> m_window;
};

} // namespace kirimo::test
