/*
 * A list that paints a hint in its middle while it has no rows, and leaves the focus mark off rows
 * that are not selected.
 */
#include "hintlist.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace kirimo {

namespace {

class NoCurrentFrameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Clearing a selection leaves the current row current, so it would still be drawn with a
        // focus frame.
        if (!(option->state & QStyle::State_Selected))
            option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

HintList::HintList(const QString &hint, QWidget *parent)
    : QListWidget(parent)
    , m_hint(hint)
{
    // The view does not own its delegate; the parent deletes it.
    setItemDelegate(new NoCurrentFrameDelegate(this));
}

void HintList::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (count() > 0 || m_hint.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
}

} // namespace kirimo
