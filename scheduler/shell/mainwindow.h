#pragma once
// Formsukejyuru, Kirimo's main window: a borderless skinned window showing one
// of five panels, with its icon in the notification area. It runs the whole
// start-up before it is first shown and the shut-down once, on either road.

#include "scheduler/common/appcontext.h"
#include "scheduler/common/hintlist.h"
#include "scheduler/shell/skinapply.h"
#include "shared/datafolder.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <ctime>

class QMessageBox;

class QAbstractButton;
class QAction;
class QMenu;
class QSystemTrayIcon;

namespace kirimo {

class AboutPanel;
class AlarmPanel;
class PictureBox;
class PictureButton;
class ScheduleBook;
class SettingsPanel;
class SkinWatch;
class TodoPanel;
class TrayWatch;

class Formsukejyuru : public QWidget
{
    Q_OBJECT
public:
    enum Panel { Schedule = 0, Todo, Alarm, Settings, About };

    // `watchTray`: look for a notification area, as it comes and goes (tests
    // pass false and may give a watch of their own with setTrayWatch).
    // `hiddenLists`: whether the lists of the ToDo and alarm panels are made
    // with the window, or after its first frame (or when their panel is
    // switched to first), as the program starts.
    explicit Formsukejyuru(bool watchTray, QWidget *parent = nullptr, ListViews hiddenLists = ListViews::WithPanel);
    ~Formsukejyuru() override;

    // The start-up sequence; the window is then shown, or stays hidden with only
    // the tray icon when the start-minimised option is on. `folders` hold the
    // data (prepared by the caller); without them, those beside the program.
    void startUp(const QString &programFolder, const DataFolders &folders);
    void startUp(const QString &programFolder);
    // The shut-down steps, run at most once. `quit` ends the program afterwards.
    void shutDown(bool quit = true);
    // Quitting by the user's hand (the close button, the tray's "終了"): when
    // what was typed cannot be written, the program stays and asks first.
    void quitByUser();
    // Saves what is typed without ending (session end, autosave on signals).
    void saveNow();

    const AppContext &context() const { return m_ctx; }
    AppContext &context() { return m_ctx; }
    ScheduleBook *scheduleBook() const { return m_schedule; }
    TodoPanel *todoPanel() const { return m_todo; }
    AlarmPanel *alarmPanel() const { return m_alarms; }
    SettingsPanel *settingsPanel() const { return m_settings; }
    AboutPanel *aboutPanel() const { return m_about; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    // Before startUp: where the tray's coming and going is learnt (kept by
    // the caller); nullptr: there is never one.
    void setTrayWatch(TrayWatch *watch);
    // A tray exists that can show our icon: minimising hides the window there.
    bool trayUsable() const { return m_tray != nullptr; }
    // Whether the tray icon went to a StatusNotifierItem host over D-Bus.
    bool trayOverDBus() const { return m_trayOverDBus; }
    bool skinUsable() const { return m_layout.usable(); }
    bool startsHidden() const { return m_startHidden; }
    bool isShutDown() const { return m_shutDown; }

    // Panels: switching as the panel buttons do; which one shows.
    void switchPanel(Panel panel);
    int shownPanel() const;
    static QStringList panelControls(Panel panel);

    // The skin in use read and applied again, or another package of the
    // skin root for this run only (the settings file keeps its skin): data,
    // panel and place stay. False, with nothing changed, when that skin
    // cannot be used (its set.ini unreadable, no background picture).
    bool showSkin(const QString &skinName);
    // "Kirimoで試す": a folder name from Tailora, refused (and told) unless it
    // is a package the skin root lists.
    bool trySkin(const QString &folderName);

    // What the tray's double click does: shown, and in front of all windows.
    void restoreFromTray();
    // The minimise button: into the tray, or to the taskbar without a tray.
    void minimise();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hidePanel();
    void createChrome();
    // The lists of the ToDo and alarm panels, made and placed on the skin
    // if they are not there yet.
    void buildHiddenLists();
    void startTrayWatch();
    void firstFrameShown();
    void trayChanged();
    void addTrayIcon();
    void dropTrayIcon();
    // Minimised with a taskbar button, the one way back while no tray exists.
    void goToTaskbar();
    void autostartChosen(bool on);
    void setWindowShape();
    void setButtonTabOrder();
    // Plain buttons in place of the panel, minimise and close pictures: all of
    // them without a usable skin, else only those whose picture is missing.
    void addPlainButtons(bool onlyMissing);
    void removePlainButtons();
    void watchSkin();
    // The skin read at start-up is watched from after the window's first
    // frame (it costs the frame nothing), for changes since it was read.
    void watchSkinOfStart();
    QStringList skinFiles() const;

    AppContext m_ctx;
    TrayWatch *m_trayWatch = nullptr;
    bool m_startHidden = false;
    bool m_shutDown = false;
    bool m_dataWritable = true;
    QPointer<QMessageBox> m_quitQuestion;
    SkinLayout m_layout;

    ScheduleBook *m_schedule = nullptr;
    TodoPanel *m_todo = nullptr;
    AlarmPanel *m_alarms = nullptr;
    SettingsPanel *m_settings = nullptr;
    AboutPanel *m_about = nullptr;

    PictureButton *m_minimise = nullptr;
    PictureButton *m_close = nullptr;
    PictureBox *m_panelButtons[5][2] = {};
    // The built-in layout's panel buttons, when no skin can be used.
    QAbstractButton *m_plainButtons[5] = {};

    // Follows the package of the skin in use as its author edits it.
    SkinWatch *m_skinWatch = nullptr;
    bool m_skinWatchPending = false;
    timespec m_skinReadFrom{};

    QSystemTrayIcon *m_tray = nullptr;
    // The tray watch, the skin watch, start-up's messages and the read of
    // Ala.dat wait for the first frame.
    bool m_afterFirstFrame = false;
    // Qt chooses its tray's kind once, with the first icon.
    enum class TrayKind { NotYet, StatusNotifier, Classic } m_trayKind = TrayKind::NotYet;
    QString m_trayHost;
    bool m_toldTaskbar = false;
    QMenu *m_trayMenu = nullptr;
    QAction *m_autostart = nullptr;
    bool m_trayOverDBus = false;
    bool m_perUserData = false;

    // Moving the borderless window by its background: armed by a press,
    // begun once the pointer has moved the drag distance.
    bool m_dragPending = false;
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragOffset;
};

} // namespace kirimo
