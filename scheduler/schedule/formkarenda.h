#pragma once
// The calendar window: a month calendar to look dates up in, opened from the
// schedule book. Viewing only; nothing picked in it reaches the schedule book.
// It deletes itself when closed, so each opening starts again with today.

#include <QDate>
#include <QWidget>

#include <bitset>
#include <functional>

class QCalendarWidget;
class QPushButton;

namespace kirimo {

struct SkinModel;

class Formkarenda : public QWidget
{
    Q_OBJECT
public:
    // Bit d of what `markedDays` gives for a month: day d has an entry or
    // a memo, and is marked.
    using MarkedDays = std::function<std::bitset<32>(int year, int month)>;
    explicit Formkarenda(const SkinModel &skin, MarkedDays markedDays = {}, QWidget *parent = nullptr);

    // The load steps: today selected, skin colours, shown and brought in front
    // of every other window without staying topmost.
    void load();

    QCalendarWidget *monthView() const { return m_monthView; }
    // Whether `date` is drawn with the mark of a day with an entry or memo.
    bool isMarked(const QDate &date) const;

private:
    void showPage(int year, int month);

    MarkedDays m_markedDays;
    QCalendarWidget *m_monthView;
    QPushButton *m_close;
    int m_markYear = 0;
    int m_markMonth = 0;
    std::bitset<32> m_marked;
};

} // namespace kirimo
