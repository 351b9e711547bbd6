#pragma once
// The alarm clock of the main window: the alarm list showing the rows of
// Ala.dat (kept by AlarmList), the clock label, the alarm menu, the clock
// tick that rings due alarms, and the secondary windows (alarm dialog, bell,
// hourglass, start-up notice).

#include "scheduler/alarms/alarmlist.h"
#include "scheduler/common/hintlist.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QTimer;
class QWidget;

namespace kirimo {

class CrLabel;
class DesktopNotification;
class Formberu;
class Formosi;
class Formsunadokei;
class Formtokei;
class RowsModel;
struct AppContext;

class AlarmPanel : public QObject
{
    Q_OBJECT
public:
    // The longest wait between two ticks. Each tick is timed to fall just
    // after the next full second of the wall clock, where the clock label
    // changes and alarms fall due; ticks between seconds would find nothing
    // new, and a resident program should not wake ten times a second for them.
    static constexpr int kTickMs = 1000;

    AlarmPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent = nullptr, ListViews views = ListViews::WithPanel);
    ~AlarmPanel() override;

    // Makes the list of alarms (hidden) if it is not there yet.
    void buildList();
    QListView *list() const { return m_list; }

    void load(); // Ala.dat into the list
    // The same on another thread, for start-up: the rows show once read,
    // or at once when something needs them first (a tick, a change). With
    // `startNow` false the thread starts at startLoading() (AlarmList).
    void loadInBackground(bool startNow = true);
    void startLoading() { m_alarms.startLoading(); }
    // Ala.dat read again (changed by another program); the clock goes on
    // as it was, so nothing already past rings.
    void reload();
    void setClockLabel(); // the clock label shows the time now
    void start();         // the tick runs; nothing already past rings
    void showNotice(const QString &entryText);

    const AlarmList &alarms() const { return m_alarms; }

    void closeHourglass();
    void closeNotice();
    void closeAlarmDialog();
    void closeBell();

    // The work of one clock tick (the timer's handler).
    void tick();

    // Secondary windows while they are open, else nullptr.
    Formberu *bell() const;
    Formosi *notice() const;
    Formsunadokei *hourglass() const;
    Formtokei *alarmDialog() const;

    void openAlarmDialog(const QString &kindWord);
    void openHourglass();
    void deleteSelected();
    // Rings the bell with `message` and tells the desktop (a notification
    // whose "止める" stops the bell as a click on it does).
    void ring(const QString &message);
    // The bell's notification, once a bell has rung.
    DesktopNotification *bellNotification() const { return m_bellNotice; }
    // Snoozed rings waiting for their time, soonest first (only in memory:
    // a snooze lasts while the program runs).
    int snoozeCount() const { return int(m_snoozes.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Waits for a background load, if need be, and shows its rows.
    void showLoadedRows();
    void writeClock(const QDateTime &now);
    void scheduleTick(const QDateTime &now);
    static void closeWindow(QWidget *window);
    void notifyBell(const QString &message);
    void bellAction(const QString &key);
    void ringSnoozes(const QDateTime &now);
    // The bell beside today's notice, not on it, so both can be read.
    void keepClearOfNotice();

    QWidget *m_mainWindow;
    AppContext &m_ctx;
    // The list shows the rows of m_alarms as they are.
    RowsModel *m_rows;
    HintList *m_list = nullptr;
    CrLabel *m_clock;
    QMenu *m_menu;
    QTimer *m_timer;
    AlarmList m_alarms;
    qint64 m_clockSecond = -1;
    bool m_running = false;
    bool m_rowsShown = true; // false while a background load's rows are not in the list
    struct Snooze {
        QDateTime at;
        QString message;
    };
    QList<Snooze> m_snoozes;

    QPointer<Formtokei> m_dialog;
    QPointer<Formberu> m_bell;
    QPointer<Formsunadokei> m_hourglass;
    QPointer<Formosi> m_notice;
    DesktopNotification *m_bellNotice = nullptr;
};

} // namespace kirimo
