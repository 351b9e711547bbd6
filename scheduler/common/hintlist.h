#pragma once
// A list box that says what it is for while it is empty (the ToDo and alarm
// lists carry no captions). It draws no frame around a current row
// that is not selected (NoCurrentFrameDelegate): "削除" would not touch it.
// It shows the rows of a model (RowsModel) set on it.

#include <QListView>

namespace kirimo {

// When a panel that starts hidden makes its list: with the panel, or only
// when the main window asks for it (after the start's first frame, or when
// the panel is first switched to), so that the list does not hold back the
// first frame.
enum class ListViews { WithPanel, WhenAsked };

class HintList : public QListView
{
    Q_OBJECT
public:
    HintList(const QString &hint, QWidget *parent = nullptr);

    QString hint() const { return m_hint; }
    // Where the menu key opens the list's menu, in screen pixels: on the
    // current row, scrolled into view first (a row scrolled away would put
    // the menu far from the list), or near the top left without one.
    QPoint menuPosition();

protected:
    void paintEvent(QPaintEvent *event) override;
    // A removed row that was picked leaves no row picked. The list would
    // otherwise pick the next row, which a second "削除" would then remove
    // although nobody chose it.
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    QString m_hint;
};

} // namespace kirimo
