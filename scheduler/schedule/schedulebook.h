#pragma once
// The schedule book panel: the month's day list, the entry and memo boxes of
// the selected day, the month and year labels and the month up/down control,
// all children of the main window. It shows the month its MonthBook holds.

#include "scheduler/schedule/formkarenda.h"
#include "scheduler/schedule/formkensaku.h"
#include "scheduler/schedule/monthbook.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace kirimo {

struct AppContext;
class DayListDelegate;
class EntryBox;
class UpDownControl;

class ScheduleBook : public QObject
{
    Q_OBJECT
public:
    ScheduleBook(QWidget *mainWindow, AppContext &ctx, QObject *parent = nullptr);
    ~ScheduleBook() override;

    // Start-up steps, in this order: the current month in the labels, (its
    // file read on another thread meanwhile,) the month into the list,
    // today's row selected.
    void showCurrentMonth();
    void prefetchMonth();
    // Before the schedule book is made: today's month of `dataFolder` read
    // ahead for prefetchMonth (DayFiles::readAheadMonth).
    static void readAheadCurrentMonth(const QString &dataFolder);
    void loadMonth();
    void selectToday();
    // Once the window's first frame is out: the month's long lines held
    // compactly (MonthBook::holdBytesCompactly).
    void holdMonthCompactly() const { m_book.holdBytesCompactly(); }

    // Today's entry, for the start-up notice.
    QString entryText() const;

    // Shut-down: the month file and the shown day's memo. False when a write
    // failed (the user has already been told).
    bool shutDownSave();
    void closeCalendar();

    bool saveMonth();
    // Writes the memo box when it was edited since its day was shown or last
    // saved; else only the writes that wait are tried again.
    bool saveMemo();
    void loadMemo();
    // A long memo (the box lays out a paragraph whole, and a few MiB take a
    // second) shows its beginning, read-only, until the box is entered: only
    // then does the box take it whole, for editing.
    bool isMemoHeld() const { return m_memoHeld; }
    // Month switch after the up/down control has stepped the month label;
    // `step` is +1 (UpClick) or -1 (DownClick).
    void switchMonth(int step);
    // Back to the current month with today selected, from any month.
    void goToToday();
    void openCalendar();
    // The search window (one at a time), over what is on disk and what this
    // book holds but has not written yet.
    void openSearch();
    void closeSearch();
    // Shows `day`: its month (the shown one saved first) and its row.
    void showDay(const QDate &day);

    int shownYear() const { return m_book.year(); }
    int shownMonth() const { return m_book.month(); }
    int shownDay() const { return m_shownDay; }
    int daysInMonth() const { return m_book.dayCount(); }
    // Row of day `day` (1 up to the file's day lines), as held in memory.
    QString dayRow(int day) const { return m_book.row(day); }
    const MonthBook &monthBook() const { return m_book; }
    Formkarenda *calendar() const { return m_calendar; }
    const DayListDelegate *dayLooks() const { return m_days; }

    // The files the book shows now: the month file and the shown day's memo
    // file (empty before a day is shown). shownFilesChanged follows them.
    QString shownMonthFile() const;
    QString shownMemoFile() const;
    // Typed into since the last save that went through.
    bool monthEdited() const { return m_monthEdited; }
    bool memoEdited() const { return m_memoEdited; }
    // What the save of each would write now (what the user sees).
    QByteArray monthBytes() const;
    QByteArray memoBytes() const;
    // Read again from disk, after another program changed the file; the
    // shown day stays selected and the cursor where it was.
    void reloadMonth();
    void reloadMemo();

    // The data folder moved (its files copied there): the shown month and
    // day read from the new one. Save first.
    void changeDataFolder(const QString &dataFolder);

    // Entries and memos are also written this long after the last keystroke.
    void setAutosaveDelay(int ms);
    int autosaveDelay() const;

signals:
    void shownFilesChanged();
    // A day was chosen in the search window and is shown now: the main
    // window brings the schedule book to the front.
    void dayShownFromSearch();

private:
    void selectDay(int row);
    void showEntry();
    void entryChanged();
    void userEdited();
    // The shown day's memo into the box (a long one held); `keepCursor`:
    // where it was, as far as the text goes.
    void showMemo(bool keepCursor);
    void fillHeldMemo();
    QString memoText() const;
    void autosave();
    void setMonthLabel(int month);
    void setYearLabel();
    // Tells a failed write; true when nothing waits to be written any more.
    bool saved(const WriteResult &written) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppContext &m_ctx;
    MonthBook m_book;

    QListWidget *m_list;
    DayListDelegate *m_days;
    EntryBox *m_entry;
    QPlainTextEdit *m_memo;
    QLabel *m_monthLabel;
    QLabel *m_yearLabel;
    UpDownControl *m_upDown;
    QTimer *m_autosave;
    QPointer<Formkarenda> m_calendar;
    QPointer<Formkensaku> m_search;

    int m_shownDay = 0;         // 0 until a row is selected
    bool m_settingText = false; // the program, not the user, is filling a box
    bool m_monthEdited = false; // typed into since loaded or saved
    bool m_memoEdited = false;  // typed into since shown or saved
    bool m_memoHeld = false;    // the box shows the beginning of a long memo, read-only
    // The held memo whole, once read: a long file's beginning is all the
    // box needs until it is entered.
    mutable std::optional<QString> m_heldMemo;
};

} // namespace kirimo
