#pragma once
// The calendar window: a month calendar to look dates up in, opened from the
// schedule book. Viewing only; nothing picked in it reaches the schedule book.
// It deletes itself when closed, so each opening starts again with today.

#include <QWidget>

class QCalendarWidget;
class QPushButton;

namespace kirimo {

struct SkinModel;

class Formkarenda : public QWidget
{
    Q_OBJECT
public:
    explicit Formkarenda(const SkinModel &skin, QWidget *parent = nullptr);

    // The load steps: today selected, skin colours, shown and brought in front
    // of every other window without staying topmost.
    void load();

private:
    QCalendarWidget *m_monthView;
    QPushButton *m_close;
};

} // namespace kirimo
