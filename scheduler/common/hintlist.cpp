#include "scheduler/common/hintlist.h"

#include "shared/ui/nocurrentframedelegate.h"

#include <QPainter>

namespace kirimo {

HintList::HintList(const QString &hint, QWidget *parent)
    : QListWidget(parent)
    , m_hint(hint)
{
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
