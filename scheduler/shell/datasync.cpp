#include "scheduler/shell/datasync.h"

#include "scheduler/alarms/alarmpanel.h"
#include "scheduler/schedule/schedulebook.h"
#include "scheduler/shell/mainwindow.h"
#include "scheduler/shell/settingspanel.h"
#include "scheduler/todo/todopanel.h"
#include "shared/clock.h"
#include "shared/conflictnames.h"
#include "shared/dataplace.h"
#include "shared/datawatch.h"
#include "shared/ui/notify.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace kirimo {

DataSync::DataSync(Formsukejyuru *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_watch(new DataWatch(this))
    , m_ownFolder(window->context().dataFolder)
{
    connect(m_watch, &DataWatch::fileChanged, this, &DataSync::fileChanged);
    connect(m_watch, &DataWatch::conflictCopiesFound, this, &DataSync::conflictCopiesFound);
    connect(window->scheduleBook(), &ScheduleBook::shownFilesChanged, this, &DataSync::holdShown);
    addPlaceButton();
}

void DataSync::addPlaceButton()
{
    // Below the start-minimised box, shown and hidden with it (and so with
    // the settings panel).
    m_placeAnchor = m_window->findChild<QWidget *>(QStringLiteral("Check(0)"), Qt::FindDirectChildrenOnly);
    m_placeButton = new QPushButton(QStringLiteral("データの場所…"), m_window);
    m_placeButton->setObjectName(QStringLiteral("ComDataFolder"));
    m_placeButton->setToolTip(QStringLiteral("データを別のフォルダー（同期ツールのフォルダーなど）へ移します"));
    m_placeButton->setFont(m_window->findChild<QWidget *>(QStringLiteral("Comoto"))
                               ? m_window->findChild<QWidget *>(QStringLiteral("Comoto"))->font()
                               : m_placeButton->font());
    // Without the anchor the button stays hidden, as no event will ever place it.
    m_placeButton->setVisible(m_placeAnchor && m_placeAnchor->isVisible());
    connect(m_placeButton, &QPushButton::clicked, this, &DataSync::chooseDataFolder);
    if (m_placeAnchor)
        m_placeAnchor->installEventFilter(this);
}

bool DataSync::eventFilter(QObject *watched, QEvent *event)
{
    // The anchor's own events drive the button: an anchor at y 100 and 20 high puts it at y 128.
    // The event is only observed and goes on to the anchor.
    if (watched == m_placeAnchor) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
            m_placeButton->adjustSize();
            m_placeButton->move(m_placeAnchor->x(), m_placeAnchor->y() + m_placeAnchor->height() + 8);
            // A Move can reach a hidden anchor, so its visibility is asked for instead of assumed.
            m_placeButton->setVisible(m_placeAnchor->isVisible());
            m_placeButton->raise();
            break;
        case QEvent::Hide:
            m_placeButton->hide();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DataSync::chooseDataFolder()
{
    const QString current = m_window->context().dataFolder;
    const QString chosen =
        m_choose ? m_choose()
                 : QFileDialog::getExistingDirectory(m_window, QStringLiteral("データの場所"), current,
                                                     QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty answer means the dialog was cancelled.
    if (!chosen.isEmpty())
        moveDataFolder(chosen);
}

// Everything that can fail comes before ctx.dataFolder changes, so a refusal leaves the window
// working in the old folder. Files already copied to the new one are not removed here.
bool DataSync::moveDataFolder(const QString &folder)
{
    AppContext &ctx = m_window->context();
    const QString from = ctx.dataFolder;
    QString to = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // File names are appended straight to the folder, so it must end in a slash. cleanPath strips
    // one, except from the root: "/a/../b/" becomes "/b" and then "/b/".
    if (!to.endsWith(QLatin1Char('/')))
        to += QLatin1Char('/');
    // Returns false, so that each failed step can tell the user and leave in one statement.
    auto refuse = [&](const QString &why) {
        notifyUser(QStringLiteral("データの場所を「%1」に移せませんでした。データは今の場所（%2）のままです。\n%3")
                       .arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(from), why));
        return false;
    };
    if (!QFileInfo(to).isDir())
        return refuse(QStringLiteral("フォルダーがありません。"));
    // Canonical paths resolve links, so a link to the current folder counts as the same folder.
    if (QFileInfo(to).canonicalFilePath() == QFileInfo(from).canonicalFilePath())
        return refuse(QStringLiteral("今のデータの場所と同じフォルダーです。"));
    if (!folderWritable(to))
        return refuse(QStringLiteral("フォルダーに書き込めません。"));
    // What is typed goes to the old folder first, so that the copy has it.
    if (!m_window->scheduleBook()->shutDownSave())
        return refuse(QStringLiteral("入力中の内容を今の場所に保存できませんでした。"));
    // The new folder is locked before anything is copied into it; each failure after this point
    // must take the old folder's lock again.
    if (m_relock && !m_relock(to))
        return refuse(QStringLiteral("そのフォルダーは、別の Kirimo が使っています。"));
    const DataCopy copy = copyDataFolder(from, to, currentDateTime());
    if (!copy.ok) {
        if (m_relock)
            m_relock(from);
        return refuse(copy.error);
    }
    // Remembered only once the copy is complete, or a later start could open a folder with part of
    // the data.
    const WriteResult remembered = rememberDataFolder(m_ownFolder, to);
    if (!remembered) {
        if (m_relock)
            m_relock(from);
        return refuse(remembered.error);
    }

    // From here on every file is the new folder's.
    ctx.dataFolder = to;
    // The reloads below are given no folder, so ctx.dataFolder has to be set before them.
    m_window->scheduleBook()->changeDataFolder(to);
    m_window->todoPanel()->load();
    m_window->alarmPanel()->load();
    m_window->alarmPanel()->start();
    m_window->settingsPanel()->reloadSettings();
    start(0);
    // The scan start(0) asked for runs from the event loop, after this function returns, so these
    // names are marked in time and not reported a second time beside the message below.
    for (const QString &kept : copy.keptBeside)
        m_watch->markReported(kept);
    if (m_relock)
        m_relock(QString());

    QString message =
        QStringLiteral("データの場所を「%1」に移しました。これまでのフォルダー「%2」はそのまま残してあります"
                       "（要らなくなったら消してください）。")
            .arg(QDir::toNativeSeparators(to), QDir::toNativeSeparators(from));
    if (!copy.keptBeside.isEmpty()) {
        message +=
            QStringLiteral("\n新しい場所にすでにあったファイルはそのまま使い、こちらの内容は次の名前で残しました: %1")
                .arg(copy.keptBeside.join(QStringLiteral("、")));
    }
    notifyUser(message);
    return true;
}

DataSync::~DataSync() = default;

void DataSync::start(int scanDelayMs)
{
    m_watch->setFolder(m_window->context().dataFolder);
    // Forgotten so that holdShown sees both names as new: after a move they may be the same as
    // before, and it would skip them.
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
    // The book may announce its files before start() has given the watch a folder; start() calls
    // this itself once it has.
    if (m_watch->folder().isEmpty())
        return;
    const ScheduleBook *book = m_window->scheduleBook();
    // The pairs point at the members, so the loop updates them in place. Each file is compared by
    // itself: choosing another day of the same month changes the memo's hold and leaves the
    // month's alone.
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
    // Counts n up until the name is free: with the names for 1 and 2 taken, the loop ends on the
    // one for 3. A link whose target is gone does not count as existing, hence the separate check
    // for links.
    for (int n = 1; copy.isEmpty() || QFileInfo::exists(folder + copy) || QFileInfo(folder + copy).isSymLink(); ++n)
        copy = ownConflictName(name, now, n);
    // Marked before the file is written, so that a scan does not report Kirimo's own copy as a
    // sync tool's.
    m_watch->markReported(copy);
    const WriteResult kept = replaceFile(folder + copy, bytes, Replace::IfMissing);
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
    // Both names must agree: a late report about a file the book has since left matches nothing
    // here and is dropped.
    if (name == m_month && name == book->shownMonthFile()) {
        if (!book->monthEdited()) {
            // Nothing unsaved is in the box, so the disk's version can be shown at once.
            book->reloadMonth();
        } else if (exists && bytes != book->monthBytes()) {
            // The other version is put aside first, because the save after it overwrites the file.
            // When the file was deleted or already holds what a save would write, neither happens
            // and the edit waits for its usual save.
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
        // load() is not told which file changed, so a write waiting in either list holds back the
        // reload of both.
        if (todo->lists().openPending() || todo->lists().donePending()) {
            // A deleted file has no other version to keep; the waiting write stays as it is.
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
    // Each line pairs the copy's name with a description of the data file it was made from, worked
    // out from that name.
    for (const QString &name : names)
        lines << QStringLiteral("・%1（%2）").arg(name, describeDataFile(conflictOriginalName(name)));
    notifyUser(
        QStringLiteral("データフォルダー（%1）に、同期ツールが残した競合ファイルがあります。"
                       "Kirimo はこれらを読まず、消しもしません。中身を確かめて、要らなくなったら消してください。\n%2")
            .arg(QDir::toNativeSeparators(m_watch->folder()), lines.join(QLatin1Char('\n'))));
}

} // namespace kirimo
