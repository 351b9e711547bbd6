#pragma once
// The search window (検索): a text box and the days and ToDo items that hold
// its text, newest day first. Enter or a double click on a day shows that day
// in the schedule book. Deletes itself when closed; each opening reads the
// data folder again.

#include "scheduler/schedule/booksearch.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace kirimo {

struct SkinModel;

class Formkensaku : public QWidget
{
    Q_OBJECT
public:
    Formkensaku(const SkinModel &skin, QWidget *parent = nullptr);

    // What was read, with what the schedule book holds in memory over it.
    BookSearch &search() { return m_search; }
    // Shows the window, the text box focused.
    void load();

signals:
    // A day was chosen: the schedule book shows it.
    void dayChosen(const QDate &day);

private:
    void update();
    void choose(QListWidgetItem *item);
    bool eventFilter(QObject *watched, QEvent *event) override;

    BookSearch m_search;
    QLineEdit *m_text;
    QListWidget *m_results;
    QLabel *m_count;
};

} // namespace kirimo
