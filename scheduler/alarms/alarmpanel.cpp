/*
 * Runs the alarm side of the main window around one single-shot timer that every tick sets again.
 * tick() updates the clock label, rings snoozes that have come due, then asks the schedule inside
 * m_alarms which rows fell due and passes one message to ring(). ring() makes the bell window when
 * none exists and repeats the message in a desktop notification, whose buttons lead back to the
 * bell through bellAction(). load() or loadInBackground() must wait until the data folder is
 * known, and the timer stands still until start().
 */
#include "scheduler/alarms/alarmpanel.h"

#include "scheduler/alarms/alarmrow.h"
#include "scheduler/alarms/formberu.h"
#include "scheduler/alarms/formosi.h"
#include "scheduler/alarms/formsunadokei.h"
#include "scheduler/alarms/formtokei.h"
#include "scheduler/common/appcontext.h"
#include "scheduler/common/hintlist.h"
#include "scheduler/common/rowsmodel.h"
#include "shared/clock.h"
#include "shared/platform/desktopnotification.h"
#include "shared/skinlayout.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"
#include "shared/ui/nocurrentframedelegate.h"
#include "shared/ui/notify.h"
#include "shared/ui/windowplace.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFutureWatcher>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace kirimo {

namespace {

// Tells a failed write of Ala.dat; the rows keep the change and the next
// change writes them all.
void tell(const ChangeResult &change)
{
    for (const WriteResult &r : change.failed)
        notifyUser(r.error);
}

// Serves new windows and ones already open behind others, so calling an open function twice brings
// the same window forward.
void bringToFront(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

// m_rows is built before m_alarms, yet its two callbacks read m_alarms, so they may run only once
// all members exist.
AlarmPanel::AlarmPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent, ListViews views)
    : QObject(parent)
    , m_mainWindow(mainWindow)
    , m_ctx(ctx)
    , m_rows(new RowsModel([this] { return m_alarms.rowCount(); },
                           [this](int index) { return m_alarms.rowHead(index, kLongestToolTip); }, this))
    , m_clock(new CrLabel(mainWindow))
    , m_menu(new QMenu(QStringLiteral("アラーム"), mainWindow))
    , m_timer(new QTimer(mainWindow))
{
    m_alarms.watch(m_rows);
    if (views == ListViews::WithPanel)
        buildList();

    m_clock->setObjectName(QLatin1String(kTaima));
    m_clock->setFixedSize(89, 41);
    m_clock->setFont(pGothic(9.75));
    // The date and the time go onto lines of their own when the label is too narrow.
    m_clock->setWordWrap(true);

    m_menu->setObjectName(QStringLiteral("popala"));
    static const char16_t *const captions[] = {u"一回",     u"毎日",     u"毎週(月)", u"毎週(火)", u"毎週(水)",
                                               u"毎週(木)", u"毎週(金)", u"毎週(土)", u"毎週(日)"};
    // Captions and kind words are matched by position: i = 2 shows 毎週(月) and hands 月曜 to the
    // dialog. A change of order here needs the same change in the kind table of alarmrow.cpp.
    for (int i = 0; i < 9; ++i) {
        QAction *a = m_menu->addAction(QString::fromUtf16(captions[i]));
        a->setObjectName(QStringLiteral("ala%1").arg(i + 1));
        const QString kind = kindWordForMenuItem(i + 1);
        connect(a, &QAction::triggered, this, [this, kind] { openAlarmDialog(kind); });
    }
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuLine"));
    QAction *hourglass = m_menu->addAction(QStringLiteral("砂時計"));
    hourglass->setObjectName(QStringLiteral("ala10"));
    connect(hourglass, &QAction::triggered, this, &AlarmPanel::openHourglass);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuLine2"));
    QAction *remove = m_menu->addAction(QStringLiteral("削除"));
    remove->setObjectName(QStringLiteral("dalala"));
    connect(remove, &QAction::triggered, this, &AlarmPanel::deleteSelected);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Each tick works out its own delay, so small delays do not add up as they would with a
    // repeating timer.
    m_timer->setSingleShot(true);
    // A coarse timer may be off by about 5 percent, some 50 ms here, and could fire before the
    // second has begun.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &AlarmPanel::tick);
}

void AlarmPanel::buildList()
{
    // A second call keeps the existing list, so the event filters are not installed again on a new
    // one.
    if (m_list)
        return;
    m_list = new HintList(QStringLiteral("右クリックで追加"), m_mainWindow);
    m_list->setObjectName(QLatin1String(kListAla));
    m_list->setModel(m_rows);
    m_list->hide();
    // Mouse events of an item view arrive at its viewport, while the menu key goes to the list
    // itself, so eventFilter() has to watch both.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    // Under the clock, which a skin may place over it.
    m_list->stackUnder(m_clock);
}

AlarmPanel::~AlarmPanel()
{
    // The secondary windows have no parent window; they end with the panel.
    delete m_dialog.data();
    // Deleting the bell emits destroyed while m_bellNotice, a child of this object, still exists,
    // so its notification can still be withdrawn. Windows that are already gone have left a null
    // QPointer, and deleting null does nothing.
    delete m_bell.data();
    delete m_hourglass.data();
    delete m_notice.data();
}

// The QPointers clear themselves when a window object is destroyed, so these go back to nullptr
// without any bookkeeping.
Formberu *AlarmPanel::bell() const { return m_bell; }
Formosi *AlarmPanel::notice() const { return m_notice; }
Formsunadokei *AlarmPanel::hourglass() const { return m_hourglass; }
Formtokei *AlarmPanel::alarmDialog() const { return m_dialog; }

void AlarmPanel::load()
{
    // The data folder is known only once start-up has found the program
    // folder, after this panel was made: take the path now.
    watchedReset(m_rows, [&] { m_alarms = AlarmList(m_ctx.dataFile(kAlarmFileName)); });
    m_alarms.load();
    m_rowsShown = true;
    if (!m_alarms.refusal().isEmpty())
        notifyUser(m_alarms.refusal());
}

// Returns before the rows are in. The watcher brings them in when the thread ends, unless tick()
// or an accepted dialog row needs them sooner.
void AlarmPanel::loadInBackground(bool startNow)
{
    watchedReset(m_rows, [&] { m_alarms = AlarmList(m_ctx.dataFile(kAlarmFileName)); });
    m_alarms.loadInBackground(startNow);
    m_rowsShown = false;
    auto *watch = new QFutureWatcher<void>(this);
    connect(watch, &QFutureWatcher<void>::finished, this, [this, watch] {
        // The watcher is still emitting finished here, so it may only be deleted once control is
        // back in the event loop.
        watch->deleteLater();
        showLoadedRows();
    });
    // Set after the connection is made, so that a load which ends very quickly still reports.
    watch->setFuture(m_alarms.loading());
}

// Whoever comes first settles the load; later callers find the flag set and return. The flag is
// raised before settle() and the message, so a nested call returns too.
void AlarmPanel::showLoadedRows()
{
    if (m_rowsShown)
        return;
    m_rowsShown = true;
    m_alarms.settle();
    if (!m_alarms.refusal().isEmpty())
        notifyUser(m_alarms.refusal());
}

void AlarmPanel::reload()
{
    // A background load that finishes later then finds its rows marked as shown and does not
    // settle over the list read here.
    m_rowsShown = true;
    m_alarms.load();
}

void AlarmPanel::writeClock(const QDateTime &now)
{
    // Numbers the seconds across days, so two ticks within one second leave the label alone, while
    // the same time on another day still counts as new. The initial -1 lets the first call
    // through.
    const qint64 second = now.date().toJulianDay() * 86400 + now.time().msecsSinceStartOfDay() / 1000;
    if (second == m_clockSecond)
        return;
    m_clockSecond = second;
    m_clock->setCrText(QStringLiteral("現在時刻\r") + now.toString(QStringLiteral("yyyy/MM/dd H:mm:ss")));
}

void AlarmPanel::setClockLabel() { writeClock(currentDateTime()); }

// One reading of the clock serves both the schedule and the first delay. m_running allows tick()
// to set the timer again; a direct call of tick() before start() leaves it off.
void AlarmPanel::start()
{
    const QDateTime now = currentDateTime();
    m_alarms.startSchedule(now);
    m_running = true;
    scheduleTick(now);
}

void AlarmPanel::scheduleTick(const QDateTime &now)
{
    // A few milliseconds past the second, so that the second has surely begun.
    const int toNextSecond = 1000 - now.time().msec() + 5;
    // At 250 ms into a second the delay is 1000 - 250 + 5 = 755 ms. At 2 ms it would be 1003,
    // which is cut to kTickMs and still lands 2 ms into the next second.
    m_timer->start(qBound(1, toNextSecond, kTickMs));
}

void AlarmPanel::tick()
{
    showLoadedRows();
    const QDateTime now = currentDateTime();
    // Set again before the ringing, so the clock does not depend on how that goes. A tick called
    // directly finds the timer active and leaves its delay alone.
    if (m_running && !m_timer->isActive())
        scheduleTick(now);
    writeClock(now);
    ringSnoozes(now);
    const QList<int> due = m_alarms.schedule().tick(now);
    if (due.isEmpty())
        return;
    // Several rows due at once make one ring, with the text of the row that fell due last;
    // lastLateMs() speaks of that same row. 754000 ms late gives 12 minutes. The text is taken now
    // because removing rows shifts the positions in `due`.
    const QString message =
        lateAlarmMessage(alarmMessage(m_alarms.row(due.last())), m_alarms.schedule().lastLateMs() / 60000);
    QList<int> oneTime;
    for (int i : due) {
        // The kind word is the first two characters, so no more of the row is needed.
        if (isOneTimeRow(m_alarms.rowHead(i, 2)))
            oneTime.append(i);
    }
    // Removed in one call: one at a time, each removal would make the remaining positions wrong.
    if (!oneTime.isEmpty())
        tell(m_alarms.removeRows(oneTime));
    ring(message);
}

void AlarmPanel::ring(const QString &message)
{
    // The connections are made once per bell, so ringing a bell that is still open does not double
    // its snoozes.
    if (!m_bell) {
        m_bell = new Formberu(m_ctx);
        connect(m_bell, &Formberu::snoozeRequested, this, [this](const QString &text) {
            Snooze s{currentDateTime().addSecs(60 * Formberu::kSnoozeMinutes), text};
            // Keeps m_snoozes sorted by time, which ringSnoozes() relies on. With 10:05 and 10:12
            // waiting, 10:08 goes between them; an equal time goes after the one already there.
            const auto later =
                std::find_if(m_snoozes.begin(), m_snoozes.end(), [&](const Snooze &other) { return other.at > s.at; });
            m_snoozes.insert(later, s);
        });
        m_bell->load();
        // However the bell stops (a click, "止める", the end of the program),
        // its notification goes with it.
        connect(m_bell, &QObject::destroyed, this, [this] {
            if (m_bellNotice)
                m_bellNotice->withdraw();
        });
    }
    m_bell->ring(message);
    keepClearOfNotice();
    notifyBell(message);
}

void AlarmPanel::notifyBell(const QString &message)
{
    if (!m_bellNotice) {
        m_bellNotice = new DesktopNotification(this);
        connect(m_bellNotice, &DesktopNotification::actionInvoked, this, &AlarmPanel::bellAction);
    }
    // The bell's lines: the heading first, then the memo after the empty line.
    const QStringList lines = message.split(QLatin1Char('\r'));
    const QString body = lines.mid(1).join(QLatin1Char('\n')).trimmed();
    // The bell's own ways to stop, in the order the buttons show.
    const QList<DesktopNotification::Action> actions{
        {QStringLiteral("stop"), QStringLiteral("止める")},
        {QStringLiteral("snooze"), QStringLiteral("%1分後にもう一度").arg(Formberu::kSnoozeMinutes)}};
    m_bellNotice->show(lines.value(0), body, actions);
}

// The keys must match those given in notifyBell(). A button may be pressed after the bell has
// gone, and then nothing happens.
void AlarmPanel::bellAction(const QString &key)
{
    if (!m_bell)
        return;
    if (key == QLatin1String("stop"))
        m_bell->stop(); // as a click on the bell
    else if (key == QLatin1String("snooze"))
        m_bell->snooze();
}

void AlarmPanel::ringSnoozes(const QDateTime &now)
{
    // The soonest snooze is first, so the loop can stop at the first one still in the future. Each
    // is taken out before it rings, so it cannot ring twice.
    while (!m_snoozes.isEmpty() && m_snoozes.first().at <= now)
        ring(m_snoozes.takeFirst().message);
}

void AlarmPanel::keepClearOfNotice()
{
    // Without a visible notice and a bell there is nothing to keep apart, and a bell that does not
    // overlap the notice stays where it is.
    if (!m_notice || !m_notice->isVisible() || !m_bell)
        return;
    const QRect notice = m_notice->frameGeometry();
    if (m_bell->frameGeometry().intersects(notice))
        placeClearOf(m_bell, notice, m_notice->screen());
}

void AlarmPanel::showNotice(const QString &entryText)
{
    // An entry of blanks gives an empty text, and then no window is made.
    const QString text = noticeMessage(entryText);
    if (text.isEmpty())
        return;
    if (!m_notice)
        m_notice = new Formosi(m_ctx);
    m_notice->showNotice(text);
}

void AlarmPanel::openAlarmDialog(const QString &kindWord)
{
    if (!m_dialog) {
        m_dialog = new Formtokei(m_ctx);
        connect(m_dialog, &Formtokei::rowAccepted, this, [this](const QString &row) {
            // Brings in a background load first, so that the new row joins the full list.
            showLoadedRows();
            tell(m_alarms.add(row));
        });
        // Only a new dialog is centred; one that is already open keeps its place and just gets the
        // new kind.
        centreOnScreen(m_dialog);
    }
    m_dialog->setKind(kindWord);
    bringToFront(m_dialog);
}

void AlarmPanel::openHourglass()
{
    if (!m_hourglass) {
        m_hourglass = new Formsunadokei(m_ctx);
        // The hourglass shares the alarms' bell, so snooze and notification work for it as well.
        connect(m_hourglass, &Formsunadokei::timeUp, this, &AlarmPanel::ring);
        centreOnScreen(m_hourglass);
    }
    bringToFront(m_hourglass);
}

void AlarmPanel::deleteSelected()
{
    if (!m_list)
        return;
    // Model rows and positions in m_alarms are the same, so the selected row can be removed by its
    // number.
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (!selected.isEmpty())
        tell(m_alarms.removeAt(selected.first().row()));
}

// Accepts null, which is what a QPointer gives once its window is gone.
void AlarmPanel::closeWindow(QWidget *window)
{
    if (window && window->isVisible())
        window->close();
}

void AlarmPanel::closeHourglass() { closeWindow(m_hourglass); }
void AlarmPanel::closeNotice() { closeWindow(m_notice); }
void AlarmPanel::closeAlarmDialog() { closeWindow(m_dialog); }
void AlarmPanel::closeBell()
{
    closeWindow(m_bell);
    // The program ends now: a notification left behind would offer to stop
    // a bell that is gone.
    if (m_bellNotice)
        m_bellNotice->withdraw(true);
}

bool AlarmPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The menu key (or Shift+F10) opens the alarm menu at the current row.
    if (watched == m_list && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        m_menu->popup(m_list->menuPosition());
        return true;
    }
    if (m_list && watched == m_list->viewport()) {
        const QEvent::Type type = event->type();
        // A quick second right press arrives as a double click, so that type is caught too, or it
        // would reach the list and move the selection.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                // A right click keeps the selection made with the left button.
                if (type == QEvent::MouseButtonRelease)
                    m_menu->popup(mouse->globalPosition().toPoint());
                // Press and release are both swallowed, so the list never sees the right button.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kirimo
