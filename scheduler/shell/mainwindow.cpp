#include "scheduler/shell/mainwindow.h"

#include "scheduler/shell/aboutpanel.h"
// Full types for the accessors of the subsystem headers.
#include "scheduler/alarms/alarmpanel.h"
#include "scheduler/alarms/formberu.h"
#include "scheduler/alarms/formosi.h"
#include "scheduler/alarms/formsunadokei.h"
#include "scheduler/alarms/formtokei.h"
#include "scheduler/schedule/formkarenda.h"
#include "scheduler/schedule/schedulebook.h"
#include "scheduler/shell/settingspanel.h"
#include "scheduler/shell/skinchoice.h"
#include "scheduler/shell/skinwatch.h"
#include "scheduler/todo/todopanel.h"
#include "shared/appicon.h"
#include "shared/platform/autostart.h"
#include "shared/platform/taskbar.h"
#include "shared/platform/topmost.h"
#include "shared/platform/traywatch.h"
#include "shared/safefile.h"
#include "shared/ui/notify.h"
#include "shared/ui/picturebutton.h"
#include "shared/ui/plainbuttons.h"
#include "shared/ui/windowplace.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace kirimo {

namespace {
static_assert(int(Formsukejyuru::About) == int(SkinPanel::About) && int(Formsukejyuru::Todo) == int(SkinPanel::Todo),
              "the window's panels are the layout table's");

// The tray is looked for, and start-up's messages are shown, after the
// window's first frame, or this long after start-up should no frame come.
constexpr int kTrayLatestMs = 500;

// The skin's tray icon picture, or the program's own icon.
QIcon skinTrayIcon(const AppContext &ctx)
{
    const QString trayPicture = ctx.skinPicture(ctx.skin.skinS[TrayIconPicture]);
    if (!trayPicture.isEmpty()) {
        const QPixmap pix = QPixmap::fromImage(readPicture(trayPicture));
        if (!pix.isNull())
            return QIcon(pix);
    }
    return programIcon();
}
// The lists clip (and elide) a row that is wider than the list, as list
// boxes do, instead of giving up a row of height to a scroll bar.
void setListRules(QAbstractScrollArea *list)
{
    if (list)
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace

Formsukejyuru::Formsukejyuru(bool watchTray, QWidget *parent, ListViews hiddenLists)
    : QWidget(parent)
{
    if (watchTray)
        setTrayWatch(makeTrayWatch(this));
    setObjectName(QStringLiteral("Formsukejyuru"));
    setWindowTitle(QStringLiteral("Kirimo"));
    setWindowIcon(programIcon());

    // The subsystems create their controls; applySkin places them by name.
    m_schedule = new ScheduleBook(this, m_ctx, this);
    // A day chosen in the search window shows in the schedule book.
    connect(m_schedule, &ScheduleBook::dayShownFromSearch, this, [this] {
        switchPanel(Schedule);
        restoreFromTray();
        activateWindow();
    });
    m_todo = new TodoPanel(this, m_ctx, this, hiddenLists);
    m_alarms = new AlarmPanel(this, m_ctx, this, hiddenLists);
    m_settings = new SettingsPanel(this, m_ctx, this);
    m_about = new AboutPanel(this, m_ctx, this);
    m_about->setIcon(programIcon());
    createChrome();

    // The schedule book is the panel showing when the window is created.
    for (int p = 1; p < 5; ++p) {
        for (const QString &name : panelControls(Panel(p))) {
            if (name == QLatin1String(kTaima))
                continue;
            if (QWidget *w = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
                w->hide();
        }
    }
    for (const char *name : {kCheck[1], kCheck[2]}) {
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            w->hide();
    }
    for (const char *name : {kListhiniti, kListToDomi, kListToDosumi, kListAla})
        setListRules(findChild<QAbstractScrollArea *>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    resize(kBuiltInWidth, kBuiltInHeight);
    keepPositionTrue(this);
}

Formsukejyuru::~Formsukejyuru() = default;

void Formsukejyuru::buildHiddenLists()
{
    if (m_alarms->list())
        return;
    m_todo->buildLists();
    m_alarms->buildList();
    // Stacked as when made with the window: under the alarm list, which is
    // under the clock. (Tab takes them after the chrome buttons; with one
    // panel shown at a time, that is the same round.)
    QListView *alarms = m_alarms->list();
    for (QListView *list : {m_todo->openList(), m_todo->doneList()})
        list->stackUnder(alarms);
    for (QListView *list : {m_todo->openList(), m_todo->doneList(), alarms}) {
        setListRules(list);
        placeOnSkin(this, m_ctx.skin, list);
    }
}

void Formsukejyuru::createChrome()
{
    m_minimise = new PictureButton(this);
    m_minimise->setObjectName(QLatin1String(kPicsyou));
    m_minimise->setToolTip(QStringLiteral("最小化"));
    connect(m_minimise, &PictureButton::activated, this, &Formsukejyuru::minimise);
    m_minimise->setKeyboardReachable();

    m_close = new PictureButton(this);
    m_close->setObjectName(QLatin1String(kPicdai));
    m_close->setToolTip(QStringLiteral("終了"));
    connect(m_close, &PictureButton::activated, this, &QWidget::close);
    m_close->setKeyboardReachable();

    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < 2; ++i) {
            auto *b = new PictureBox(this);
            b->setObjectName(QLatin1String(kPanelButtonNames[2 * p + i]));
            b->setToolTip(plainPanelCaption(p));
            b->setCursor(Qt::PointingHandCursor);
            b->setVisible(i == 0 || p == Schedule);
            connect(b, &PictureBox::clicked, this, [this, p] { switchPanel(Panel(p)); });
            m_panelButtons[p][i] = b;
        }
        // The normal picture takes the focus; the selected one over it shows its mark.
        m_panelButtons[p][0]->setKeyboardReachable();
        m_panelButtons[p][0]->shareFocusMark(m_panelButtons[p][1]);
    }

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("mnuTray"));
    // The window back from the menu too, for whom a double click is hard.
    QAction *show = m_trayMenu->addAction(QStringLiteral("表示"));
    show->setObjectName(QStringLiteral("mnuShow"));
    connect(show, &QAction::triggered, this, &Formsukejyuru::restoreFromTray);
    QAction *search = m_trayMenu->addAction(QStringLiteral("検索"));
    search->setObjectName(QStringLiteral("mnuSearch"));
    connect(search, &QAction::triggered, this, [this] {
        if (!m_shutDown)
            m_schedule->openSearch();
    });
    m_trayMenu->addSeparator();
    m_autostart = m_trayMenu->addAction(QStringLiteral("ログイン時に起動"));
    m_autostart->setObjectName(QStringLiteral("mnuAutostart"));
    m_autostart->setCheckable(true);
    connect(m_autostart, &QAction::triggered, this, &Formsukejyuru::autostartChosen);
    // The tick shows the file as it is now, also when another program or the
    // desktop's own settings changed it.
    connect(m_trayMenu, &QMenu::aboutToShow, this, [this] { m_autostart->setChecked(autostartEnabled()); });
    m_trayMenu->addSeparator();
    QAction *end = m_trayMenu->addAction(QStringLiteral("終了"));
    end->setObjectName(QStringLiteral("mnuEnd"));
    connect(end, &QAction::triggered, this, &Formsukejyuru::quitByUser);
}

QStringList Formsukejyuru::panelControls(Panel panel) { return kirimo::panelControls(SkinPanel(panel)); }

int Formsukejyuru::shownPanel() const
{
    for (int p = 0; p < 5; ++p) {
        if (!m_panelButtons[p][1]->isHidden())
            return p;
    }
    return -1;
}

void Formsukejyuru::hidePanel()
{
    const int p = shownPanel();
    if (p < 0)
        return;
    m_panelButtons[p][1]->hide();
    for (const QString &name : panelControls(Panel(p))) {
        if (QWidget *w = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly)) {
            // A hidden control would hand its focus on to the next tab stop,
            // a chrome button, which the next Space or Enter would press: the
            // window keeps it instead.
            if (w->isAncestorOf(focusWidget()) || w == focusWidget())
                setFocus(Qt::OtherFocusReason);
            w->hide();
        }
    }
    if (p == Schedule) {
        for (const char *name : {kTextsukejyuru, kTextmemo}) {
            if (QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                w->setFocusPolicy(Qt::ClickFocus);
        }
    }
}

void Formsukejyuru::switchPanel(Panel panel)
{
    if (!m_panelButtons[panel][1]->isHidden())
        return;
    buildHiddenLists();
    hidePanel();
    m_panelButtons[panel][1]->show();
    if (m_plainButtons[panel])
        m_plainButtons[panel]->setChecked(true);
    for (const QString &name : panelControls(panel)) {
        if (QWidget *w = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
            w->show();
    }
    if (panel == Schedule) {
        QWidget *entry = findChild<QWidget *>(QLatin1String(kTextsukejyuru), Qt::FindDirectChildrenOnly);
        for (const char *name : {kTextsukejyuru, kTextmemo}) {
            if (QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                w->setFocusPolicy(Qt::StrongFocus);
        }
        if (entry)
            entry->setFocus(Qt::OtherFocusReason);
    }
}

void Formsukejyuru::startUp(const QString &programFolder)
{
    startUp(programFolder, chooseDataFolders(programFolder, true, QString()));
}

void Formsukejyuru::startUp(const QString &programFolder, const DataFolders &folders)
{
    // Every file is found from the data folder and the skin root chosen for
    // this installation.
    m_ctx.programFolder = programFolder;
    m_ctx.shippedFolder = folders.shipped;
    m_ctx.dataFolder = folders.dataFolder;
    m_ctx.skinRootPath = folders.skinRoot;
    m_perUserData = folders.perUser;
    // What start-up tells waits for the window's first frame: building a
    // message window first would hold that frame back.
    holdNotices();
    // Saves cut short by a kill left their temporary files here (the skin
    // packages are Tailora's to clean).
    removeLeftovers(folders.dataFolder);
    m_dataWritable = folders.writable;
    if (!folders.writable) {
        notifyNothingKept(QStringLiteral("データを保存できる場所がありません（%1 にも %2 にも書き込めません）。\n"
                                         "変更は Kirimo を終了するまで残りますが、保存はされません。")
                              .arg(QDir::toNativeSeparators(folderBeside(folders.shipped, kDataFolderName)),
                                   QDir::toNativeSeparators(folders.userFolder)));
    }

    // Ala.dat is read on another thread once the window's first frame is
    // out (firstFrameShown); the clock waits for its rows only if they are
    // not there by its first tick.
    m_alarms->loadInBackground(false);

    // The current month comes first: the labels show it, and its file, read
    // on another thread while the settings and the skin are, fills the day
    // list once the skin has placed it (a missing file gives the untouched
    // rows).
    m_schedule->showCurrentMonth();
    m_schedule->prefetchMonth();

    // The settings name the sound and the skin and say whether to start in
    // the tray.
    m_startHidden = m_settings->readSettings();

    // The skin in use: a named skin that cannot be used gives way to the
    // first installed one that can, or to the built-in layout. The settings
    // file keeps the named one until the user chooses.
    const timespec skinReadFrom = SkinWatch::stamp();
    SkinChoice skin = chooseSkin(m_ctx.skinRootPath, m_ctx.skinName);
    m_ctx.skinName = skin.skinName;
    m_ctx.skin = skin.model;

    // The installed skins are listed with the one in use selected, for the
    // settings panel.
    m_settings->listSkins();

    // The layout of the skin in use places every control; without a usable
    // skin the window is framed, with plain buttons (setWindowShape).
    m_layout = applySkin(this, m_ctx, std::move(skin.background));
    setWindowShape();
    setButtonTabOrder();
    m_skinWatch = new SkinWatch(this);
    connect(m_skinWatch, &SkinWatch::changed, this, [this] { showSkin(m_ctx.skinName); });
    // Its watch is set up after the first frame (firstFrameShown).
    if (m_layout.usable()) {
        m_skinReadFrom = skinReadFrom;
        m_skinWatchPending = true;
    }

    // The month's rows into the list the skin has placed.
    m_schedule->loadMonth();

    // The clock label before the first tick; today's row selected, which
    // puts its entry and memo into the boxes.
    m_alarms->setClockLabel();
    m_schedule->selectToday();

    // The ToDo panel's files, and the About text with the skin's author
    // (laid out when that panel is first shown).
    m_todo->load();
    m_about->fillWhenShown();

    // The tray: looked for at once for a start in the tray, where the icon
    // is all there is to see (the window goes to the taskbar when the answer
    // is none); else right after the window's first frame (firstFrameShown),
    // which then waits for no bus.
    if (m_startHidden && m_trayWatch)
        startTrayWatch();

    // Today's notice, shown before the main window and above it; then the
    // clock starts ticking.
    m_alarms->showNotice(m_schedule->entryText());
    m_alarms->start();

    // What waits for the window's first frame (firstFrameShown), or should
    // none come for a moment; a start without a window waits for nothing.
    m_afterFirstFrame = true;
    if (!m_startHidden)
        QTimer::singleShot(kTrayLatestMs, this, &Formsukejyuru::firstFrameShown);

    // Everything is laid out: the window appears, unless it starts in the
    // tray; with no tray to start in, it is minimised on the taskbar.
    if (m_startHidden && !m_trayWatch) {
        goToTaskbar();
    } else if (!m_startHidden) {
        show();
        if (QWidget *entry = findChild<QWidget *>(QLatin1String(kTextsukejyuru), Qt::FindDirectChildrenOnly))
            entry->setFocus(Qt::OtherFocusReason);
        // The notice stays above the main window, also where no window
        // manager keeps stay-on-top windows up.
        if (QWidget *notice = m_alarms->notice())
            notice->raise();
    }
    if (!skin.message.isEmpty())
        notifyUser(skin.message);
    if (m_startHidden)
        firstFrameShown();
}

void Formsukejyuru::firstFrameShown()
{
    if (!std::exchange(m_afterFirstFrame, false) || m_shutDown)
        return;
    // The tray (a start in the tray looked for it at once) and the skin's
    // watch, for the changes since the skin was read.
    if (m_trayWatch && !m_startHidden)
        startTrayWatch();
    watchSkinOfStart();
    // The messages held since start-up began, the read of Ala.dat and the
    // month's bytes moved into huge pages, all of which would have slowed
    // the window down.
    releaseNotices();
    m_alarms->startLoading();
    m_schedule->holdMonthCompactly();
    buildHiddenLists();
}

void Formsukejyuru::setWindowShape()
{
    if (m_layout.usable()) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        // A skin still being made may lack some button pictures; every panel
        // and the close button must stay reachable all the same.
        addPlainButtons(true);
    } else {
        // No usable skin: a normal frame, so it can still be moved and closed,
        // and plain buttons where the skin's pictures would be.
        setWindowFlags(Qt::Window);
        setFixedSize(kBuiltInWidth, kBuiltInHeight);
        addPlainButtons(false);
    }
    // No taskbar button while the tray brings it back; until the tray has
    // answered one is expected, where the program was set to live.
    setSkipTaskbar(this, m_trayWatch != nullptr);
    // Centred on the screen when first shown.
    centreOnScreen(this);
}

void Formsukejyuru::setButtonTabOrder()
{
    // Tab goes through the panel buttons, minimise and close in the order
    // they stand on the skin: by rows, then from the left.
    QList<QWidget *> buttons = {m_minimise, m_close};
    for (auto &pair : m_panelButtons)
        buttons.append(pair[0]);
    std::stable_sort(buttons.begin(), buttons.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (qsizetype i = 1; i < buttons.size(); ++i)
        setTabOrder(buttons[i - 1], buttons[i]);
}

void Formsukejyuru::addPlainButtons(bool onlyMissing)
{
    const SkinModel &s = m_ctx.skin;
    auto missing = [&](const char *name) {
        const auto *box = findChild<QLabel *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        return !onlyMissing || !box || box->pixmap().isNull();
    };
    // In the built-in layout each button has its place. On a skin the places
    // of missing pictures may all be 0, 0 and would cover the skin, so those
    // buttons go in rows on a strip added below the background instead.
    PlainButtonStrip strip(width(), height());
    auto place = [&](QPushButton *b, int pair, int width) {
        if (!onlyMissing) {
            b->setGeometry(s.xy(pair, 0), s.xy(pair, 1), width, kBuiltInButtonHeight);
            return;
        }
        b->setGeometry(strip.place(b->sizeHint().width()));
        setFixedSize(this->width(), strip.bottom());
    };
    auto *group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("PlainButtons"));
    for (int p = 0; p < 5; ++p) {
        if (!missing(kPanelButtonNames[2 * p]))
            continue;
        auto *b = new QPushButton(plainPanelCaption(p), this);
        b->setObjectName(QStringLiteral("PlainButton(%1)").arg(p));
        b->setCheckable(true);
        b->setChecked(p == shownPanel());
        place(b, 18 + 2 * p, kBuiltInPanelButtonWidth);
        group->addButton(b, p);
        connect(b, &QPushButton::clicked, this, [this, p] { switchPanel(Panel(p)); });
        b->show();
        m_plainButtons[p] = b;
    }
    group->setExclusive(true);
    const struct {
        const char *name;
        QString caption;
        int pair;
        void (Formsukejyuru::*act)();
    } chrome[] = {{"PlainMinimise", plainMinimiseCaption(), 16, &Formsukejyuru::minimise},
                  {"PlainClose", plainCloseCaption(), 17, nullptr}};
    for (const auto &c : chrome) {
        if (!missing(c.pair == 16 ? kPicsyou : kPicdai))
            continue;
        auto *b = new QPushButton(c.caption, this);
        b->setObjectName(QLatin1String(c.name));
        place(b, c.pair, kBuiltInChromeButtonWidth);
        if (c.act)
            connect(b, &QPushButton::clicked, this, c.act);
        else
            connect(b, &QPushButton::clicked, this, &QWidget::close);
        b->show();
    }
}

void Formsukejyuru::setTrayWatch(TrayWatch *watch)
{
    if (m_trayWatch)
        disconnect(m_trayWatch, nullptr, this, nullptr);
    m_trayWatch = watch;
    if (watch)
        connect(watch, &TrayWatch::changed, this, &Formsukejyuru::trayChanged);
}

void Formsukejyuru::startTrayWatch()
{
    if (m_trayWatch && !m_shutDown)
        m_trayWatch->start();
}

void Formsukejyuru::trayChanged()
{
    if (m_shutDown || !m_trayWatch || !m_trayWatch->known())
        return;
    const bool statusNotifier = m_trayWatch->statusNotifierHost();
    const bool classic = m_trayWatch->classicTray();
    // Qt shows its icons in the kind of tray it chose with the first one
    // (the D-Bus one when a host is registered); only that kind counts then.
    bool usable = statusNotifier || classic;
    if (m_trayKind == TrayKind::StatusNotifier)
        usable = statusNotifier;
    else if (m_trayKind == TrayKind::Classic)
        usable = classic;
    if (!usable) {
        dropTrayIcon();
        // Hidden in a tray that went away, or started for a tray that is not
        // there: the taskbar is the way back now.
        if (!isVisible())
            goToTaskbar();
        else
            setSkipTaskbar(this, false);
        return;
    }
    const bool kind = m_trayKind == TrayKind::NotYet ? statusNotifier : m_trayKind == TrayKind::StatusNotifier;
    // An icon registered with a host that has gone (the panel restarted) is
    // shown nowhere: it registers afresh with the new one.
    if (m_tray && m_trayHost != m_trayWatch->hostId(kind))
        dropTrayIcon();
    addTrayIcon();
    m_trayHost = m_trayWatch->hostId(m_trayKind == TrayKind::StatusNotifier);
    setSkipTaskbar(this, true);
    // Minimised to the taskbar while there was no tray: the tray holds it now.
    if (isVisible() && isMinimized())
        hide();
}

void Formsukejyuru::dropTrayIcon()
{
    if (!m_tray)
        return;
    m_tray->hide();
    delete m_tray;
    m_tray = nullptr;
}

void Formsukejyuru::goToTaskbar()
{
    setSkipTaskbar(this, false);
    showMinimized();
    if (!m_toldTaskbar) {
        m_toldTaskbar = true;
        notifyUser(QStringLiteral("通知領域（トレイ）が見つからないため、Kirimo のウィンドウはタスクバーに"
                                  "最小化しました。\nタスクバーのボタンから元に戻せます。"));
    }
}

void Formsukejyuru::removePlainButtons()
{
    for (QAbstractButton *&b : m_plainButtons) {
        delete b;
        b = nullptr;
    }
    for (const char *name : {"PlainMinimise", "PlainClose"})
        delete findChild<QPushButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    delete findChild<QButtonGroup *>(QStringLiteral("PlainButtons"), Qt::FindDirectChildrenOnly);
}

bool Formsukejyuru::showSkin(const QString &skinName)
{
    SkinModel model;
    if (m_shutDown || !skinProblem(m_ctx.skinRootPath, skinName, &model).isEmpty())
        return false;
    const QPoint at = pos();
    const bool wasUsable = m_layout.usable();
    m_ctx.skinName = skinName;
    m_ctx.skin = model;
    removePlainButtons();
    m_layout = applySkin(this, m_ctx);
    if (!wasUsable) {
        // From the framed built-in layout to a skin: borderless from now on.
        const bool shown = isVisible();
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        if (shown)
            show();
    }
    addPlainButtons(true);
    setButtonTabOrder();
    m_about->fill();
    if (m_tray)
        m_tray->setIcon(skinTrayIcon(m_ctx));
    move(at);
    update();
    watchSkin();
    return true;
}

QStringList Formsukejyuru::skinFiles() const
{
    // set.ini and every picture it names.
    QStringList files{kSetIniFileName};
    if (isBarePictureName(m_ctx.skin.backPicture))
        files << m_ctx.skin.backPicture;
    for (int slot = 0; slot <= TrayIconPicture; ++slot) {
        if (isBarePictureName(m_ctx.skin.skinS[std::size_t(slot)]))
            files << m_ctx.skin.skinS[std::size_t(slot)];
    }
    return files;
}

void Formsukejyuru::watchSkin()
{
    m_skinWatchPending = false; // this skin's own reading dates the watch
    m_skinWatch->watch(skinFolder(m_ctx.skinRootPath, m_ctx.skinName), skinFiles());
}

void Formsukejyuru::watchSkinOfStart()
{
    if (!m_skinWatchPending || m_shutDown)
        return;
    m_skinWatchPending = false;
    m_skinWatch->watchSince(skinFolder(m_ctx.skinRootPath, m_ctx.skinName), skinFiles(), m_skinReadFrom);
}

bool Formsukejyuru::trySkin(const QString &folderName)
{
    // Only a package the skin root lists, as the settings panel offers them,
    // and a folder of its own there: a link may lead anywhere.
    const bool listed = listSkins(m_ctx.skinRootPath).contains(folderName)
                        && !QFileInfo(QDir(m_ctx.skinRootPath).filePath(folderName)).isSymLink();
    if (listed && showSkin(skinNameWithSeparator(folderName))) {
        restoreFromTray();
        return true;
    }
    notifyUser(QStringLiteral("スキン「%1」は試せません（スキンのフォルダにある使えるスキンではありません）。")
                   .arg(folderName));
    return false;
}

void Formsukejyuru::addTrayIcon()
{
    if (m_tray || m_shutDown)
        return;
    const QIcon icon = skinTrayIcon(m_ctx);
    const bool first = m_trayKind == TrayKind::NotYet;
    if (first)
        m_trayKind = m_trayWatch && m_trayWatch->statusNotifierHost() ? TrayKind::StatusNotifier : TrayKind::Classic;
    m_trayOverDBus = m_trayKind == TrayKind::StatusNotifier;
    m_autostart->setChecked(autostartEnabled());
    m_tray = new QSystemTrayIcon(icon, this);
    m_tray->setObjectName(QStringLiteral("trayIcon"));
    m_tray->setToolTip(QStringLiteral("Kirimo"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The classic tray restores on a double click; a D-Bus host sends a
        // single activation for its click and no double click at all.
        if (reason == QSystemTrayIcon::DoubleClick || (reason == QSystemTrayIcon::Trigger && m_trayOverDBus))
            restoreFromTray();
    });
    m_tray->show();
    // Qt chose the kind itself: the icon is handled as what it is.
    if (first && m_trayWatch) {
        m_trayOverDBus = m_trayWatch->firstIconOverStatusNotifier(m_trayOverDBus);
        m_trayKind = m_trayOverDBus ? TrayKind::StatusNotifier : TrayKind::Classic;
    }
}

void Formsukejyuru::autostartChosen(bool on)
{
    // The installed program's icon is in the icon theme, under its desktop
    // entry's name; a portable one has its picture in the program folder.
    const QString programPath = QDir(m_ctx.programFolder).filePath(QStringLiteral("Kirimo"));
    QString icon = m_perUserData ? QGuiApplication::desktopFileName() : QString();
    if (icon.isEmpty())
        icon = QDir(m_ctx.shippedFolder).filePath(QStringLiteral("kirimo.png"));
    const WriteResult result = setAutostart(on, programPath, icon);
    if (!result) {
        notifyUser(QStringLiteral("ログイン時の起動を%1できませんでした。\n%2")
                       .arg(on ? QStringLiteral("設定") : QStringLiteral("解除"), result.error));
    }
    m_autostart->setChecked(autostartEnabled());
}

// A dialog of this window that closes hands the focus back here. A window manager may not do it itself: openbox gives
// the focus back only to windows on the taskbar, and this one is not while a tray holds its icon.
void Formsukejyuru::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool Formsukejyuru::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
            QTimer::singleShot(0, this, [this] {
                // Only while the focus is still ours: nothing is taken from
                // another program.
                QWidget *active = QApplication::activeWindow();
                if (isVisible() && !isMinimized() && (!active || active == this))
                    activateWindow();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Formsukejyuru::restoreFromTray()
{
    if (m_shutDown)
        return;
    if (isMinimized())
        showNormal();
    show();
    setTopmost(this, true);
    setTopmost(this, false);
}

void Formsukejyuru::minimise()
{
    if (m_tray)
        hide();
    else
        goToTaskbar();
}

void Formsukejyuru::saveNow()
{
    if (!m_shutDown)
        m_schedule->shutDownSave();
}

void Formsukejyuru::shutDown(bool quit)
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // What is typed is saved first (the month file and the shown day's memo);
    // a failure has been told and does not stop the rest.
    m_schedule->shutDownSave();
    // The tray icon goes before the windows, so nothing is left to click.
    dropTrayIcon();
    // The secondary windows close, and their timers and sounds with them.
    m_alarms->closeHourglass();
    m_schedule->closeCalendar();
    m_alarms->closeNotice();
    m_todo->closeDialog();
    m_alarms->closeAlarmDialog();
    m_alarms->closeBell();
    if (m_quitQuestion)
        m_quitQuestion->close();
    hide();
    if (quit)
        QCoreApplication::quit();
}

void Formsukejyuru::quitByUser()
{
    if (m_shutDown)
        return;
    // A message still held (a quit before the first frame) is shown first,
    // so that the question below can keep clear of it.
    releaseNotices();
    if (m_quitQuestion && m_quitQuestion->isVisible()) {
        m_quitQuestion->raise();
        m_quitQuestion->activateWindow();
        return;
    }
    // Without any folder to write to, nothing can be kept and that was told
    // at start; otherwise a failed save (a full disk) would lose the text
    // the moment the program ends, so it runs on until the user says.
    if (m_schedule->shutDownSave() || !m_dataWritable) {
        shutDown(true);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kirimo"),
                                QStringLiteral("書き込めなかった予定やメモがあります。\n"
                                               "このまま終了すると、その内容は失われます。終了しますか？"),
                                QMessageBox::NoButton, nullptr);
    box->setObjectName(QStringLiteral("quitUnsaved"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    QPushButton *quit = box->addButton(QStringLiteral("終了する"), QMessageBox::DestructiveRole);
    QPushButton *stay = box->addButton(QStringLiteral("終了しない"), QMessageBox::RejectRole);
    box->setDefaultButton(stay);
    box->setEscapeButton(stay);
    connect(box, &QMessageBox::buttonClicked, this, [this, quit](QAbstractButton *clicked) {
        if (clicked == quit)
            shutDown(true);
    });
    m_quitQuestion = box;
    box->show();
    // Below the message that says why the save failed, which it would hide.
    if (const QRect notice = openNoticeGeometry(); !notice.isEmpty())
        placeClearOf(box, notice, screen());
}

void Formsukejyuru::closeEvent(QCloseEvent *event)
{
    if (!m_shutDown) {
        // The close button and the window manager's close: the program ends
        // only through quitByUser, which may keep it running.
        event->ignore();
        quitByUser();
        return;
    }
    event->accept();
}

void Formsukejyuru::paintEvent(QPaintEvent *)
{
    if (m_afterFirstFrame)
        QTimer::singleShot(0, this, &Formsukejyuru::firstFrameShown);
    if (m_layout.background.isNull())
        return;
    QPainter p(this);
    // The strip beside the picture in the skin's background colour: the
    // light window colour looked like a glitch on a dark skin.
    if (const auto colour = skinColour(m_ctx.skin.skinS[BackgroundColour]))
        p.fillRect(rect(), *colour);
    p.drawPixmap(0, 0, m_layout.background);
}

void Formsukejyuru::mousePressEvent(QMouseEvent *event)
{
    // Only the window's own surface moves it: a press on a control (a label
    // included) belongs to that control.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    // Nothing moves before the pointer does: a click is only a click.
    m_dragPending = true;
    m_dragging = false;
    m_dragStart = event->globalPosition().toPoint();
    // Where the pointer holds the window, as the press itself tells it: the
    // window's own idea of its place may be stale until it has been moved.
    m_dragOffset = event->position().toPoint();
}

void Formsukejyuru::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: the move is over.
        m_dragPending = m_dragging = false;
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    if (m_dragPending && (global - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragPending = false;
        // On X11 the window moves itself, so the move ends with our own
        // release: a window manager's move that begins after a quick release
        // would follow the pointer until the next click. Where a window
        // cannot place itself (Wayland), the system moves it.
        if (QGuiApplication::platformName() != QLatin1String("xcb") && windowHandle()
            && windowHandle()->startSystemMove())
            return;
        m_dragging = true;
    }
    if (m_dragging && windowHandle())
        windowHandle()->setPosition(global - m_dragOffset);
}

void Formsukejyuru::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragPending = m_dragging = false;
}

} // namespace kirimo
