#include "mainwindow.h"

#include "aboutpanel.h"
// Full types for the accessors of the subsystem headers.
#include "formberu.h"
#include "formkarenda.h"
#include "formosi.h"
#include "formsunadokei.h"
#include "formtokei.h"
#include "alarmpanel.h"
#include "appicon.h"
#include "autostart.h"
#include "notify.h"
#include "picturebutton.h"
#include "schedulebook.h"
#include "settingspanel.h"
#include "todopanel.h"
#include "trayhost.h"
#include "windowroutines.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>

namespace kirimo {

namespace {
const char *const kPanelTips[5] = {"スケジュール帳", "Ｔｏｄｏメモ", "アラーム時計", "設定", "バージョン"};

// Used where a skin gives no background: the window must still be usable.
constexpr QSize kUnskinnedSize(420, 340);
} // namespace

Formsukejyuru::Formsukejyuru(bool trayAvailable, QWidget *parent)
    : QWidget(parent), m_trayAvailable(trayAvailable)
{
    setObjectName(QStringLiteral("Formsukejyuru"));
    setWindowTitle(QStringLiteral("Kirimo"));
    setWindowIcon(programIcon());

    // The subsystems create their controls; applySkin places them by name.
    m_schedule = new ScheduleBook(this, m_ctx, this);
    m_todo = new TodoPanel(this, m_ctx, this);
    m_alarms = new AlarmPanel(this, m_ctx, this);
    m_settings = new SettingsPanel(this, m_ctx, this);
    m_about = new AboutPanel(this, m_ctx, this);
    m_about->setIcon(programIcon());
    createChrome();

    // The schedule book is the panel showing when the window is created.
    for (int p = 1; p < 5; ++p) {
        for (const QString &name : panelControls(Panel(p))) {
            if (name == QLatin1String("taima"))
                continue;
            if (QWidget *w = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
                w->hide();
        }
    }
    for (const char *name : {"Check(1)", "Check(2)"}) {
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            w->hide();
    }
    // The lists clip (and elide) a row that is wider than the list, as list
    // boxes do, instead of giving up a row of height to a scroll bar.
    for (const char *name : {"Listhiniti", "ListToDomi", "ListToDosumi", "ListAla"}) {
        if (auto *list = findChild<QAbstractScrollArea *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    resize(kUnskinnedSize);
}

Formsukejyuru::~Formsukejyuru() = default;

void Formsukejyuru::createChrome()
{
    m_minimise = new PictureButton(this);
    m_minimise->setObjectName(QLatin1String(kPicsyou));
    m_minimise->setToolTip(QStringLiteral("最小化"));
    connect(m_minimise, &PictureButton::activated, this, &Formsukejyuru::minimise);

    m_close = new PictureButton(this);
    m_close->setObjectName(QLatin1String(kPicdai));
    m_close->setToolTip(QStringLiteral("終了"));
    connect(m_close, &PictureButton::activated, this, &QWidget::close);

    for (int p = 0; p < 5; ++p) {
        for (int i = 0; i < 2; ++i) {
            auto *b = new PictureBox(this);
            b->setObjectName(QLatin1String(kPanelButtonNames[2 * p + i]));
            b->setToolTip(QString::fromUtf8(kPanelTips[p]));
            b->setCursor(Qt::PointingHandCursor);
            b->setVisible(i == 0 || p == Schedule);
            connect(b, &PictureBox::clicked, this, [this, p] { switchPanel(Panel(p)); });
            m_panelButtons[p][i] = b;
        }
    }

    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("mnuTray"));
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
    connect(end, &QAction::triggered, this, [this] { shutDown(true); });
}

QStringList Formsukejyuru::panelControls(Panel panel)
{
    switch (panel) {
    case Schedule:
        return {QStringLiteral("Listhiniti"), QStringLiteral("Textsukejyuru"), QStringLiteral("Textmemo"),
                QStringLiteral("Labeltuki"), QStringLiteral("UpDowntuki"), QStringLiteral("Labelnen"),
                QStringLiteral("taima")};
    case Todo:
        return {QStringLiteral("ListToDomi"), QStringLiteral("ListToDosumi")};
    case Alarm:
        return {QStringLiteral("ListAla"), QStringLiteral("taima")};
    case Settings:
        return {QStringLiteral("Labcon"), QStringLiteral("Comoto"), QStringLiteral("Comskin"), QStringLiteral("Check(0)")};
    case About:
        return {QStringLiteral("LabAbo"), QStringLiteral("Picabo")};
    }
    return {};
}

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
        if (QWidget *w = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
            w->hide();
    }
    if (p == Schedule) {
        for (const char *name : {"Textsukejyuru", "Textmemo"}) {
            if (QWidget *w = findChild<QWidget *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                w->setFocusPolicy(Qt::ClickFocus);
        }
    }
}

void Formsukejyuru::switchPanel(Panel panel)
{
    if (!m_panelButtons[panel][1]->isHidden())
        return;
    hidePanel();
    m_panelButtons[panel][1]->show();
    for (const QString &name : panelControls(panel)) {
        if (QWidget *w = findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
            w->show();
    }
    if (panel == Schedule) {
        QWidget *entry = findChild<QWidget *>(QStringLiteral("Textsukejyuru"), Qt::FindDirectChildrenOnly);
        for (const char *name : {"Textsukejyuru", "Textmemo"}) {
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
    // 1. The data folder and the skin root.
    m_ctx.programFolder = programFolder;
    m_ctx.dataFolder = folders.dataFolder;
    m_ctx.skinRootPath = folders.skinRoot;
    m_perUserData = folders.perUser;
    if (!folders.writable) {
        notifyNothingKept(QStringLiteral("データを保存できる場所がありません（%1 にも %2 にも書き込めません）。\n"
                                         "変更は Kirimo を終了するまで残りますが、保存はされません。")
                              .arg(QDir::toNativeSeparators(folderBeside(programFolder, kDataFolderName)),
                                   QDir::toNativeSeparators(folders.userFolder)));
    }

    // 2. The current month in the labels; 4. its rows into the day list.
    m_schedule->showCurrentMonth();
    m_schedule->loadMonth();

    // 5, 6. Settings and the installed skins.
    m_startHidden = m_settings->readSettings();
    m_settings->listSkins();

    // 7, 8. The skin in use.
    if (!m_ctx.skinName.isEmpty())
        loadSkin(skinFolder(m_ctx.skinRootPath, m_ctx.skinName) + QStringLiteral("set.ini"), m_ctx.skin);
    m_layout = applySkin(this, m_ctx);
    setWindowShape();

    // 9. The clock; 10. today's row, entry and memo.
    m_alarms->setClockLabel();
    m_schedule->selectToday();

    // 11, 12. ToDo lists and alarms; 13. About.
    m_todo->load();
    m_alarms->load();
    m_about->fill();

    // 14. The tray icon.
    addTrayIcon();

    // Without a notification area the window must never become unreachable.
    if (!m_trayAvailable)
        m_startHidden = false;

    // 15. Today's notice, shown before the main window and above it.
    m_alarms->showNotice(m_schedule->entryText());
    m_alarms->start();

    // 16. The window appears, unless it starts in the tray.
    if (!m_startHidden) {
        show();
        if (QWidget *entry = findChild<QWidget *>(QStringLiteral("Textsukejyuru"), Qt::FindDirectChildrenOnly))
            entry->setFocus(Qt::OtherFocusReason);
        // The notice stays above the main window, also where no window
        // manager keeps stay-on-top windows up.
        if (QWidget *notice = m_alarms->notice())
            notice->raise();
    }
}

void Formsukejyuru::setWindowShape()
{
    if (m_layout.usable()) {
        // Borderless, and no taskbar button while the tray brings it back.
        Qt::WindowFlags flags = Qt::FramelessWindowHint | (m_trayAvailable ? Qt::Tool : Qt::Window);
        setWindowFlags(flags);
    } else {
        // No usable skin: a normal frame, so it can still be moved and closed.
        setWindowFlags(Qt::Window);
        setMinimumSize(kUnskinnedSize);
        resize(kUnskinnedSize);
    }
    // Centred on the screen when first shown.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void Formsukejyuru::addTrayIcon()
{
    if (!m_trayAvailable)
        return;
    QIcon icon;
    const QString trayPicture = m_ctx.skinPicture(m_ctx.skin.skinS[TrayIconPicture]);
    if (!trayPicture.isEmpty()) {
        const QPixmap pix = QPixmap::fromImage(readPicture(trayPicture));
        if (!pix.isNull())
            icon = QIcon(pix);
    }
    if (icon.isNull())
        icon = programIcon();
    m_trayOverDBus = statusNotifierHostPresent();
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
}

void Formsukejyuru::autostartChosen(bool on)
{
    // The installed program's icon is in the icon theme, under its desktop
    // entry's name; a portable one has its picture in the program folder.
    const QString programPath = QDir(m_ctx.programFolder).filePath(QStringLiteral("Kirimo"));
    QString icon = m_perUserData ? QGuiApplication::desktopFileName() : QString();
    if (icon.isEmpty())
        icon = QDir(m_ctx.programFolder).filePath(QStringLiteral("kirimo.png"));
    const WriteResult result = setAutostart(on, programPath, icon);
    if (!result) {
        notifyUser(QStringLiteral("ログイン時の起動を%1できませんでした。\n%2")
                       .arg(on ? QStringLiteral("設定") : QStringLiteral("解除"), result.error));
    }
    m_autostart->setChecked(autostartEnabled());
}

void Formsukejyuru::restoreFromTray()
{
    if (m_shutDown)
        return;
    if (isMinimized())
        showNormal();
    show();
    setTopmost(this, 1);
    setTopmost(this, 0);
}

void Formsukejyuru::minimise()
{
    if (m_trayAvailable)
        hide();
    else
        showMinimized();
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
    // 1, 2. The month file and the shown day's memo; a failure has been told
    // and does not stop the rest.
    m_schedule->shutDownSave();
    // 3. The tray icon.
    if (m_tray)
        m_tray->hide();
    // 4. The secondary windows, in this order.
    m_alarms->closeHourglass();
    m_schedule->closeCalendar();
    m_alarms->closeNotice();
    m_todo->closeDialog();
    m_alarms->closeAlarmDialog();
    m_alarms->closeBell();
    hide();
    if (quit)
        QCoreApplication::quit();
}

void Formsukejyuru::closeEvent(QCloseEvent *event)
{
    shutDown(true);
    event->accept();
}

void Formsukejyuru::paintEvent(QPaintEvent *)
{
    if (m_layout.background.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_layout.background);
}

void Formsukejyuru::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Let the window manager move it as by a title bar; by hand where it cannot.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void Formsukejyuru::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

void Formsukejyuru::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

} // namespace kirimo
