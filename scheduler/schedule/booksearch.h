#pragma once
// Searching the schedule book: every day whose entry or memo holds a text,
// and the ToDo items of both lists. No widgets.
//
// `load` reads the data folder once (every month file and day memo file by
// the names the schedule book writes, so a sync tool's conflict copy or any
// other file is never taken for a day); each `search` then looks only in
// memory, so typing into the search box costs no disk access. Matching
// ignores case and width for Latin letters and digits ("ＡＢＣ" finds "abc");
// kana and every other character match as typed.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace kirimo {

struct SearchHit {
    enum class Kind { Day, TodoOpen, TodoDone };
    Kind kind = Kind::Day;
    QDate date;    // Day: the day
    QString entry; // Day: the day's entry; ToDo: the item
    QString memo;  // Day: the part of the memo around the first match, or empty
    // The row as the search box shows it: "2026/12/20 entry — …memo…",
    // "ToDo: item", "ToDo 済: item".
    QString rowText() const;
};

class BookSearch
{
public:
    // The folder ends with a separator.
    void load(const QString &dataFolder);

    // What is held in memory but may not be on disk yet (the shown month's
    // rows and the shown day's memo), taken over what was read.
    void setMonthRows(int year, int month, const QStringList &rows);
    void setMemo(const QDate &day, const QString &memo);

    // Days newest first, then the open and the done ToDo items in list order.
    // An empty text finds nothing.
    QList<SearchHit> search(const QString &text) const;

    // How many days have an entry or a memo.
    int dayCount() const { return int(m_days.size()); }

    // Folding used for matching: one character for one, so positions match.
    static QString folded(const QString &text);

private:
    struct Day {
        QString entry, memo;
        QString entryFolded, memoFolded;
    };
    struct Item {
        SearchHit::Kind kind;
        QString text, folded;
    };
    static void setEntry(Day &d, const QString &entry);
    static void setMemoText(Day &d, const QString &memo);

    std::map<QDate, Day, std::greater<QDate>> m_days; // newest first
    QList<Item> m_items;
};

} // namespace kirimo
