#include "scheduler/common/hintlist.h"

#include "shared/ui/nocurrentframedelegate.h"

#include <QPainter>

#include <algorithm>

namespace kirimo {

HintList::HintList(const QString &hint, QWidget *parent)
    : QListView(parent)
    , m_hint(hint)
{
    setItemDelegate(new NoCurrentFrameDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are one line each: 100,000 rows then lay out by measuring one.
    setUniformItemSizes(true);
}

void HintList::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if ((model() && model()->rowCount(rootIndex()) > 0) || m_hint.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
}

QPoint HintList::menuPosition()
{
    const QModelIndex current = currentIndex();
    QRect row;
    if (current.isValid()) {
        scrollTo(current);
        row = visualRect(current).intersected(viewport()->rect());
    }
    return viewport()->mapToGlobal(row.isEmpty() ? QPoint(4, 4) : row.center());
}

void HintList::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The selection goes first: cleared after the list had moved it, it
    // would cost a layout of all the rows at once.
    auto inRange = [&](const QModelIndex &i) { return i.isValid() && i.row() >= start && i.row() <= end; };
    QItemSelectionModel *selection = selectionModel();
    if (selection && !parent.isValid()) {
        const QModelIndexList picked = selection->selectedRows();
        if (inRange(selection->currentIndex()) || std::any_of(picked.begin(), picked.end(), inRange))
            selection->clear();
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

} // namespace kirimo
