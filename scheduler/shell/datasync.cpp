#include "datasync.h"

#include "alarmpanel.h"
#include "clock.h"
#include "conflictnames.h"
#include "datawatch.h"
#include "mainwindow.h"
#include "notify.h"
#include "schedulebook.h"
#include "settingspanel.h"
#include "todopanel.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace kirimo {

DataSync::DataSync(Formsukejyuru *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_watch(new DataWatch(this))
{
    connect(m_watch, &DataWatch::fileChanged, this, &DataSync::fileChanged);
    connect(m_watch, &DataWatch::conflictCopiesFound, this, &DataSync::conflictCopiesFound);
    connect(window->scheduleBook(), &ScheduleBook::shownFilesChanged, this, &DataSync::holdShown);
}

DataSync::~DataSync() = default;

void DataSync::start(int scanDelayMs)
{
    m_watch->setFolder(m_window->context().dataFolder);
    m_month.clear();
    m_memo.clear();
    // Read at start-up: what is on disk now is what is shown.
    m_watch->hold(kSettingsFileName);
    m_watch->hold(kAlarmFileName);
    // Read only when their lists first show: any change counts until then.
    m_watch->hold(kTodoOpenFileName, false);
    m_watch->hold(kTodoDoneFileName, false);
    holdShown();
    QTimer::singleShot(scanDelayMs, m_watch, &DataWatch::scanConflictCopies);
}

void DataSync::holdShown()
{
    if (m_watch->folder().isEmpty())
        return;
    const ScheduleBook *book = m_window->scheduleBook();
    for (auto [held, now] : {std::pair{&m_month, book->shownMonthFile()}, std::pair{&m_memo, book->shownMemoFile()}}) {
        if (*held == now)
            continue;
        m_watch->release(*held);
        *held = now;
        m_watch->hold(now);
    }
}

bool DataSync::keepOther(const QString &name, const QByteArray &bytes, const QString &userSide)
{
    const QString folder = m_watch->folder();
    const QDateTime now = currentDateTime();
    QString copy;
    for (int n = 1; copy.isEmpty() || QFileInfo::exists(folder + copy) || QFileInfo(folder + copy).isSymLink(); ++n)
        copy = ownConflictName(name, now, n);
    m_watch->markReported(copy);
    const WriteResult kept = writeBytes(folder + copy, bytes);
    const QString what = describeDataFile(name);
    if (!kept) {
        notifyUser(QStringLiteral("%1は Kirimo の外（同期など）でも変更されましたが、もう一方の内容を残せませんでした。"
                                  "%2\n%3")
                       .arg(what, userSide, kept.reason));
        return false;
    }
    notifyUser(QStringLiteral("%1は Kirimo の外（同期など）でも変更されていました。%2"
                              "もう一方の内容は「%3」に残しました。")
                   .arg(what, userSide, copy));
    return true;
}

void DataSync::fileChanged(const QString &name, const QByteArray &bytes, bool exists)
{
    ScheduleBook *book = m_window->scheduleBook();
    const QString saved = QStringLiteral("こちらで入力した内容を保存し、");
    if (name == m_month && name == book->shownMonthFile()) {
        if (!book->monthEdited()) {
            book->reloadMonth();
        } else if (exists && bytes != book->monthBytes()) {
            keepOther(name, bytes, saved);
            book->saveMonth();
        }
        return;
    }
    if (name == m_memo && name == book->shownMemoFile()) {
        if (!book->memoEdited()) {
            book->reloadMemo();
        } else if (exists && bytes != book->memoBytes()) {
            keepOther(name, bytes, saved);
            book->saveMemo();
        }
        return;
    }
    // The lists and the settings are written at each change; only a write
    // that failed (and waits for the next change) is an edit not yet saved.
    const QString waiting = QStringLiteral("こちらの内容はまだ保存できていないので、次の変更のときに保存します。");
    if (name == kTodoOpenFileName || name == kTodoDoneFileName) {
        TodoPanel *todo = m_window->todoPanel();
        if (todo->lists().openPending() || todo->lists().donePending()) {
            if (exists)
                keepOther(name, bytes, waiting);
        } else {
            todo->load();
        }
    } else if (name == kAlarmFileName) {
        AlarmPanel *alarms = m_window->alarmPanel();
        if (alarms->alarms().pending()) {
            if (exists)
                keepOther(name, bytes, waiting);
        } else {
            alarms->reload();
        }
    } else if (name == kSettingsFileName) {
        SettingsPanel *settings = m_window->settingsPanel();
        if (settings->savePending()) {
            if (exists)
                keepOther(name, bytes, waiting);
        } else {
            settings->reloadSettings();
        }
    }
}

void DataSync::conflictCopiesFound(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << QStringLiteral("・%1（%2）").arg(name, describeDataFile(conflictOriginalName(name)));
    notifyUser(QStringLiteral("データフォルダー（%1）に、同期ツールが残した競合ファイルがあります。"
                              "Kirimo はこれらを読まず、消しもしません。中身を確かめて、要らなくなったら消してください。\n%2")
                   .arg(QDir::toNativeSeparators(m_watch->folder()), lines.join(QLatin1Char('\n'))));
}

} // namespace kirimo
