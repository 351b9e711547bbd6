#include "scheduler/schedule/schedulebook.h"

#include "scheduler/common/appcontext.h"
#include "scheduler/schedule/daykeys.h"
#include "scheduler/schedule/daylistdelegate.h"
#include "scheduler/schedule/dayrows.h"
#include "scheduler/schedule/entrybox.h"
#include "scheduler/schedule/formkarenda.h"
#include "shared/clock.h"
#include "shared/skinlayout.h"
#include "shared/ui/fonts.h"
#include "shared/ui/longlines.h"
#include "shared/ui/nocurrentframedelegate.h"
#include "shared/ui/notify.h"
#include "shared/ui/updowncontrol.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace kirimo {

namespace {

constexpr int kAutosaveMs = 2000;
// A memo longer than this shows its first kMemoHeadChars characters until its
// box is entered (a box's screenful holds far fewer).
constexpr qsizetype kLongMemoChars = 64 * 1024;
constexpr qsizetype kMemoHeadChars = 4 * 1024;
// A list row (and its tool tip, which ends in "…" when the row goes on)
// shows no more of a day row than this: a long row's rest stays undecoded.
constexpr qsizetype kListedRowChars = kLongestToolTip + 1;

// A day row as its list row holds it: laying out (and keeping) the whole of a
// long row for a row that shows its beginning would cost as much as the row.
QString listedRow(const QString &row)
{
    if (row.size() <= kListedRowChars)
        return row;
    return row.left(row.at(kListedRowChars - 1).isHighSurrogate() ? kListedRowChars + 1 : kListedRowChars);
}
// No character of a memo file takes more than two bytes (a line end two for
// one), and the last line end none: a file longer than this is surely a long
// memo, and its first this many bytes hold far more than its beginning.
constexpr qint64 kLongMemoFileBytes = 2 * kLongMemoChars + 2;

// The memo box's own mouse pointer: a small pencil, tip at the bottom left.
QCursor pencilCursor()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF body;
    body << QPointF(1, 15) << QPointF(2.5, 10.5) << QPointF(11, 2) << QPointF(14, 5) << QPointF(5.5, 13.5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 214, 90));
    p.drawPolygon(body);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF() << QPointF(1, 15) << QPointF(2, 12) << QPointF(4, 14));
    p.setBrush(QColor(230, 120, 140));
    p.drawPolygon(QPolygonF() << QPointF(11, 2) << QPointF(12.5, 0.5) << QPointF(15.5, 3.5) << QPointF(14, 5));
    return QCursor(pm, 1, 15);
}

} // namespace

ScheduleBook::ScheduleBook(QWidget *mainWindow, AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
    , m_list(new QListWidget(mainWindow))
    , m_days(new DayListDelegate(ctx.skin, m_list))
    , m_entry(new EntryBox(mainWindow))
    , m_memo(new QPlainTextEdit(mainWindow))
    , m_monthLabel(new QLabel(mainWindow))
    , m_yearLabel(new QLabel(mainWindow))
    , m_upDown(new UpDownControl(Qt::Horizontal, mainWindow))
    , m_autosave(new QTimer(this))
{
    m_list->setObjectName(QLatin1String(kListhiniti));
    m_list->setSortingEnabled(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every day row is one line: with uniform sizes, centring today at start-up
    // measures one row instead of laying out the text of the whole month.
    m_list->setUniformItemSizes(true);
    // Weekdays, holidays and memo marks are drawn, never put into the rows; a
    // long entry cut off with "…" shows whole as a tool tip.
    m_list->setItemDelegate(m_days);
    QPalette white = m_list->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(white);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, &ScheduleBook::selectDay);

    m_entry->setObjectName(QLatin1String(kTextsukejyuru));
    connect(m_entry, &QPlainTextEdit::textChanged, this, &ScheduleBook::entryChanged);
    m_entry->installEventFilter(this);

    m_memo->setObjectName(QLatin1String(kTextmemo));
    m_memo->installEventFilter(this);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setTabChangesFocus(true);
    m_memo->viewport()->setCursor(pencilCursor());
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        m_memoEdited = true;
        userEdited();
    });

    m_monthLabel->setObjectName(QLatin1String(kLabeltuki));
    m_monthLabel->setFont(monthNumberFont());
    m_monthLabel->installEventFilter(this);

    m_yearLabel->setObjectName(QLatin1String(kLabelnen));
    m_yearLabel->setFont(pGothic(9));
    m_yearLabel->setFixedSize(57, 17);

    m_upDown->setObjectName(QLatin1String(kUpDowntuki));
    m_upDown->setFixedSize(41, 20);
    m_upDown->setToolTip(QStringLiteral("月の切り替えをします"));
    m_upDown->setRange(1, 12);
    m_upDown->setWrapping(true);
    connect(m_upDown, &UpDownControl::valueChanged, this, &ScheduleBook::setMonthLabel);
    connect(m_upDown, &UpDownControl::upClick, this, [this] { switchMonth(+1); });
    connect(m_upDown, &UpDownControl::downClick, this, [this] { switchMonth(-1); });
    m_upDown->setBuddy(m_monthLabel);

    for (QWidget *w :
         {static_cast<QWidget *>(m_list), static_cast<QWidget *>(m_entry), static_cast<QWidget *>(m_memo),
          static_cast<QWidget *>(m_monthLabel), static_cast<QWidget *>(m_yearLabel), static_cast<QWidget *>(m_upDown)})
        w->show();

    m_autosave->setSingleShot(true);
    m_autosave->setInterval(kAutosaveMs);
    connect(m_autosave, &QTimer::timeout, this, &ScheduleBook::autosave);
}

ScheduleBook::~ScheduleBook() { closeCalendar(); }

void ScheduleBook::setAutosaveDelay(int ms) { m_autosave->setInterval(ms); }
int ScheduleBook::autosaveDelay() const { return m_autosave->interval(); }

QString ScheduleBook::entryText() const { return fromBoxText(m_entry->toPlainText()); }

void ScheduleBook::setMonthLabel(int month)
{
    m_monthLabel->setText(QString::number(month));
    m_monthLabel->adjustSize();
}

void ScheduleBook::setYearLabel() { m_yearLabel->setText(QString::number(m_book.year()) + u'年'); }

void ScheduleBook::showCurrentMonth()
{
    const QDate today = currentDateTime().date();
    m_book.setMonth(today.year(), today.month());
    setYearLabel();
    m_upDown->setValue(today.month());
    setMonthLabel(today.month()); // also when the value was already this month
}

void ScheduleBook::readAheadCurrentMonth(const QString &dataFolder)
{
    const QDate today = currentDateTime().date();
    DayFiles::readAheadMonth(dataFolder, today.year(), today.month());
}

void ScheduleBook::prefetchMonth()
{
    if (m_book.dataFolder().isEmpty())
        m_book.setDataFolder(m_ctx.dataFolder);
    m_book.prefetch();
}

void ScheduleBook::loadMonth()
{
    // The data folder is known once start-up chose it, before the first month.
    if (m_book.dataFolder().isEmpty())
        m_book.setDataFolder(m_ctx.dataFolder);
    m_list->clear();
    m_book.load();
    m_monthEdited = false;
    for (const QString &refused : m_book.takeRefusals())
        notifyUser(refused);
    // A common year's February keeps its 29th line in memory and in the
    // file, but the list shows only the days the month has.
    m_days->setMonth(m_book.year(), m_book.month(), m_book.memoDays());
    m_list->addItems(m_book.listRows(kListedRowChars));
    emit shownFilesChanged();
}

void ScheduleBook::changeDataFolder(const QString &dataFolder)
{
    m_autosave->stop();
    const int day = m_shownDay;
    m_shownDay = 0; // nothing of the old folder is saved into the new one
    m_book.setDataFolder(dataFolder);
    loadMonth();
    if (day > 0)
        m_list->setCurrentRow(qMin(day, int(m_list->count())) - 1);
}

QString ScheduleBook::shownMonthFile() const
{
    return m_book.isShown() ? monthFileName(m_book.year(), m_book.month()) : QString();
}

QString ScheduleBook::shownMemoFile() const
{
    return m_book.isShown() && m_shownDay > 0 ? memoFileName(m_book.year(), m_book.month(), m_shownDay) : QString();
}

QByteArray ScheduleBook::monthBytes() const { return encodeLines(m_book.lines()); }

QByteArray ScheduleBook::memoBytes() const
{
    const QString memo = memoText();
    return memo.isEmpty() ? QByteArray() : encodeLines(memoFileLines(memo));
}

void ScheduleBook::reloadMonth()
{
    if (!m_book.isShown())
        return;
    m_book.load();
    m_monthEdited = false;
    const QStringList rows = m_book.listRows(kListedRowChars);
    for (int i = 0; i < m_list->count() && i < rows.size(); ++i)
        m_list->item(i)->setText(rows.at(i));
    if (m_shownDay > 0) {
        const int at = m_entry->textCursor().position();
        showEntry();
        QTextCursor c = m_entry->textCursor();
        c.setPosition(qMin(at, int(m_entry->toPlainText().size())));
        m_entry->setTextCursor(c);
    }
}

void ScheduleBook::reloadMemo()
{
    if (m_shownDay == 0)
        return;
    showMemo(true);
}

bool ScheduleBook::saved(const WriteResult &written) const
{
    if (!written)
        notifyUser(written.error);
    // A waiting write of another file may still fail (it was told before).
    return written.ok && !m_book.hasPendingWrites();
}

bool ScheduleBook::saveMonth()
{
    if (!m_book.isShown())
        return true;
    const WriteResult written = m_book.save();
    if (written)
        m_monthEdited = false;
    return saved(written);
}

bool ScheduleBook::saveMemo()
{
    if (m_shownDay == 0)
        return true;
    if (!m_memoEdited || m_memoHeld) {
        // The memo is what its file (or its waiting write) holds; a held
        // memo's box has only its beginning.
        m_book.retryPendingWrites();
        return !m_book.hasPendingWrites();
    }
    // A failed write waits in the book with the text, but the box stays
    // edited until the text is on disk: a change from outside meanwhile then
    // keeps both versions instead of reading the file in over the box.
    const WriteResult written = m_book.saveMemo(m_shownDay, m_memo->toPlainText());
    if (written)
        m_memoEdited = false;
    const bool ok = saved(written);
    if (m_days->day(m_shownDay).memo != m_book.hasMemo(m_shownDay)) {
        m_days->setMemo(m_shownDay, m_book.hasMemo(m_shownDay));
        m_list->viewport()->update();
    }
    return ok;
}

void ScheduleBook::loadMemo()
{
    showMemo(false);
    emit shownFilesChanged();
}

void ScheduleBook::showMemo(bool keepCursor)
{
    const int at = m_memo->textCursor().position();
    const DayFiles::MemoHead head = m_book.memoHead(m_shownDay, kLongMemoFileBytes);
    for (const QString &refused : m_book.takeRefusals())
        notifyUser(refused);
    m_memoEdited = false;
    m_heldMemo.reset();
    m_settingText = true;
    // Read again while the user is in the box: whole, as entering it gave it.
    m_memoHeld = (!head.whole || head.text.size() > kLongMemoChars) && !(keepCursor && m_memo->hasFocus());
    if (m_memoHeld) {
        qsizetype n = kMemoHeadChars;
        if (head.text.at(n - 1).isHighSurrogate())
            --n;
        setWrappedText(m_memo, head.text.left(n));
        if (head.whole)
            m_heldMemo = head.text;
    } else {
        setWrappedText(m_memo, head.whole ? head.text : m_book.memo(m_shownDay));
    }
    m_memo->setReadOnly(m_memoHeld);
    m_settingText = false;
    if (keepCursor) {
        QTextCursor c = m_memo->textCursor();
        c.setPosition(qMin(at, m_memo->document()->characterCount() - 1));
        m_memo->setTextCursor(c);
    }
}

void ScheduleBook::fillHeldMemo()
{
    if (!m_memoHeld)
        return;
    const QString whole = memoText();
    for (const QString &refused : m_book.takeRefusals())
        notifyUser(refused);
    m_settingText = true;
    setWrappedText(m_memo, whole);
    m_settingText = false;
    m_heldMemo.reset();
    m_memoHeld = false;
    m_memo->setReadOnly(false);
}

QString ScheduleBook::memoText() const
{
    if (!m_memoHeld)
        return m_memo->toPlainText();
    if (!m_heldMemo)
        m_heldMemo = m_book.memo(m_shownDay);
    return *m_heldMemo;
}

void ScheduleBook::selectDay(int row)
{
    if (row < 0)
        return;
    saveMemo();
    m_shownDay = row + 1;
    showEntry();
    loadMemo();
}

void ScheduleBook::showEntry()
{
    m_settingText = true;
    {
        const QSignalBlocker block(m_entry);
        setWrappedText(m_entry, toBoxText(entryOfRow(dayRow(m_shownDay))));
    }
    // Putting the entry into the box is a change of its text, even when the
    // text is the same: the row is rebuilt, so a bare row "7日" becomes "7日 ".
    // It is rebuilt around its whole entry: the box shows at most 40
    // characters of a longer one, which only typing into the box shortens.
    const QString rebuilt = m_book.setEntry(m_shownDay, wholeEntryOfRow(dayRow(m_shownDay)).toString(), false);
    if (QListWidgetItem *item = m_list->item(m_shownDay - 1); item && !rebuilt.isEmpty()) {
        if (const QString listed = listedRow(rebuilt); item->text() != listed)
            item->setText(listed);
    }
    m_settingText = false;
}

void ScheduleBook::entryChanged()
{
    const int i = m_list->currentRow();
    if (i < 0 || i >= m_list->count())
        return;
    const QString row = m_book.setEntry(i + 1, fromBoxText(m_entry->toPlainText()), !m_settingText);
    if (row.isEmpty())
        return;
    m_list->item(i)->setText(listedRow(row));
    if (!m_settingText) {
        m_monthEdited = true;
        userEdited();
    }
}

void ScheduleBook::userEdited() { m_autosave->start(); }

void ScheduleBook::autosave()
{
    saveMonth();
    saveMemo();
}

void ScheduleBook::selectToday()
{
    const int row = currentDateTime().date().day() - 1;
    m_list->setCurrentRow(qMin(row, m_list->count() - 1));
    // Today in the middle of the list, with the days around it in view.
    if (QListWidgetItem *item = m_list->currentItem())
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void ScheduleBook::switchMonth(int step)
{
    m_autosave->stop();
    saveMonth();
    saveMemo();
    m_shownDay = 0;
    m_book.step(step);
    setYearLabel();
    // The control has stepped its value (and the label) already.
    if (m_upDown->value() != m_book.month())
        m_upDown->setValue(m_book.month());
    loadMonth();
    m_list->setCurrentRow(0);
}

void ScheduleBook::goToToday()
{
    const QDate today = currentDateTime().date();
    if (today.year() != shownYear() || today.month() != shownMonth()) {
        m_autosave->stop();
        saveMonth();
        saveMemo();
        m_shownDay = 0;
        showCurrentMonth();
        loadMonth();
    }
    selectToday();
}

bool ScheduleBook::shutDownSave()
{
    m_autosave->stop();
    const bool month = saveMonth();
    const bool memo = saveMemo();
    return month && memo;
}

void ScheduleBook::openCalendar()
{
    if (m_calendar) {
        m_calendar->show();
        m_calendar->raise();
        m_calendar->activateWindow();
        return;
    }
    m_calendar = new Formkarenda(m_ctx.skin, [this](int year, int month) { return m_book.markedDays(year, month); });
    m_calendar->load();
}

void ScheduleBook::closeCalendar()
{
    if (m_calendar)
        delete m_calendar.data();
    closeSearch();
}

void ScheduleBook::openSearch()
{
    if (!m_search) {
        m_search = new Formkensaku(m_ctx.skin);
        connect(m_search, &Formkensaku::dayChosen, this, [this](const QDate &day) {
            showDay(day);
            emit dayShownFromSearch();
        });
    }
    // Read again at every opening: other days may have changed meanwhile.
    BookSearch &search = m_search->search();
    search.load(m_ctx.dataFolder);
    search.setMonthRows(shownYear(), shownMonth(), m_book.shownRows());
    if (m_shownDay > 0)
        search.setMemo(QDate(shownYear(), shownMonth(), m_shownDay), memoText());
    m_search->load();
}

void ScheduleBook::closeSearch()
{
    if (m_search)
        delete m_search.data();
}

void ScheduleBook::showDay(const QDate &day)
{
    if (!day.isValid())
        return;
    if (day.year() != shownYear() || day.month() != shownMonth()) {
        m_autosave->stop();
        saveMonth();
        saveMemo();
        m_shownDay = 0;
        m_book.setMonth(day.year(), day.month());
        setYearLabel();
        m_upDown->setValue(day.month());
        setMonthLabel(day.month());
        loadMonth();
    }
    m_list->setCurrentRow(qMin(day.day() - 1, m_list->count() - 1));
    if (QListWidgetItem *item = m_list->currentItem())
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

bool ScheduleBook::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_entry || watched == m_memo) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const DayMove move = dayMoveForKey(key->key(), key->modifiers());
        switch (move) {
        case DayMove::None:
            break;
        case DayMove::PreviousMonth:
            m_upDown->stepDown();
            return true;
        case DayMove::NextMonth:
            m_upDown->stepUp();
            return true;
        case DayMove::Today:
            goToToday();
            return true;
        case DayMove::Search:
            openSearch();
            return true;
        default:
            m_list->setCurrentRow(dayRowAfter(move, m_list->currentRow(), m_list->count()));
            return true;
        }
    }
    if (watched == m_memo && event->type() == QEvent::FocusIn)
        fillHeldMemo();
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // The list never keeps the focus: typing always goes into the entry.
        m_entry->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openCalendar();
        return false;
    }
    if (watched == m_monthLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && m_monthLabel->rect().contains(me->position().toPoint()))
            openCalendar();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kirimo
