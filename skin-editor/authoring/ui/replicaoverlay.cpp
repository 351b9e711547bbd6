/*
 * Turns mouse and key events over the replica into calls on Authoring, and paints what Authoring
 * reports back. The pane is a child of the replica laid at its origin, so its own coordinates are
 * replica coordinates and need no conversion. A left press, the moves and the release go to
 * press(), moveTo() and release() in that order. The selection, the drag and its guides are kept
 * by Authoring and read afresh at each paint.
 */
#include "skin-editor/authoring/ui/replicaoverlay.h"

#include "skin-editor/authoring/ui/authoring.h"
#include "skin-editor/formmein.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace kirimo::tailora {

namespace {

// What the numbers say while dragging: the values as the side panel's
// fields show them.
QString dragNumbers(const SkinModel &m, const ReplicaDrag &drag)
{
    // While sizing, both numbers come from the size pair, width first. Otherwise they come from
    // the place pair, which for some items holds top before left: then X is read from half 1 and Y
    // from half 0, so the text still says X, Y.
    const ReplicaItem item = drag.item();
    if (drag.mode() == DragMode::Size && itemHasSize(item)) {
        const int pair = itemSizePair(item);
        return QStringLiteral("大きさ %1 × %2").arg(m.xy(pair, 0)).arg(m.xy(pair, 1));
    }
    const int pair = replicaItem(item).pair;
    const bool topFirst = itemTopFirst(item);
    return QStringLiteral("位置 %1, %2").arg(m.xy(pair, topFirst ? 1 : 0)).arg(m.xy(pair, topFirst ? 0 : 1));
}

} // namespace

ReplicaOverlay::ReplicaOverlay(Authoring *authoring, QWidget *replica)
    : QWidget(replica)
    , m_authoring(authoring)
{
    setObjectName(QStringLiteral("ReplicaOverlay"));
    // Without tracking, moves with no button down would not arrive and the cursor could not change
    // on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(replica->rect());
    connect(authoring, &Authoring::selectionChanged, this, qOverload<>(&QWidget::update));
    show();
    // The pane has to lie above the sibling controls to get their mouse events.
    raise();
}

bool ReplicaOverlay::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // The replica's own tooltips, from the control under the pane.
        auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        const QObjectList &children = parentWidget()->children();
        // Children are kept bottom to top, so walking backwards finds the topmost control first.
        // One without a tip is passed over and a control beneath it may supply the text.
        for (auto it = children.crbegin(); it != children.crend() && tip.isEmpty(); ++it) {
            auto *w = qobject_cast<QWidget *>(*it);
            if (w && w != this && w->isVisible() && w->geometry().contains(help->pos()))
                tip = w->toolTip();
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void ReplicaOverlay::paintEvent(QPaintEvent *)
{
    const auto selected = m_authoring->selected();
    if (!selected)
        return;
    const QRect r = m_authoring->itemRect(*selected);
    // An item with no visible control has no outline, but a running drag is still painted for its
    // guides and numbers.
    if (r.isNull() && !m_authoring->drag().active())
        return;
    QPainter p(this);
    // The edge a drag snapped to, across the whole replica.
    const ReplicaDrag &drag = m_authoring->drag();
    if (drag.active() && (drag.guideX() || drag.guideY())) {
        p.setPen(QPen(QColor(255, 0, 160), 1));
        if (drag.guideX())
            p.drawLine(*drag.guideX(), 0, *drag.guideX(), height() - 1);
        if (drag.guideY())
            p.drawLine(0, *drag.guideY(), width() - 1, *drag.guideY());
    }
    const QColor ink = palette().color(QPalette::Highlight);
    const bool dragging = m_authoring->drag().active();
    p.setPen(QPen(ink, 1, dragging ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen paints one pixel beyond the rectangle's width. For an item covering x 10 to
    // 29 the outline falls on 9 and 30, so it surrounds the item without hiding its edge.
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    if (itemHasSize(*selected) && !r.isEmpty()) {
        // The grip that sizes it.
        p.fillRect(QRect(r.bottomRight() - QPoint(3, 3), QSize(4, 4)), ink);
    }
    if (!dragging)
        return;
    const QString text = dragNumbers(m_authoring->editor()->model().skin(), m_authoring->drag());
    const QFontMetrics fm(font());
    // The text gets 4 pixels at each side and 2 above and below, and the box sits just above the
    // outline.
    QRect box(QPoint(), fm.size(Qt::TextSingleLine, text) + QSize(8, 4));
    box.moveBottomLeft(r.topLeft() - QPoint(1, 3));
    // Kept in view at the replica's edges.
    box.moveLeft(std::clamp(box.left(), 0, std::max(0, width() - box.width())));
    // No room above: with an item at y 5 and a box 18 high, the top would be -15, so the box goes
    // below the item, or as low as the replica allows.
    if (box.top() < 0)
        box.moveTop(std::min(r.bottom() + 3, std::max(0, height() - box.height())));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 225));
    p.drawRect(box);
    p.setPen(QColor(40, 40, 40));
    p.drawText(box, Qt::AlignCenter, text);
}

void ReplicaOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_authoring->press(event->position().toPoint());
    update();
}

void ReplicaOverlay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A move event's button() is empty, so the held buttons have to be asked.
    if (event->buttons() & Qt::LeftButton)
        m_authoring->moveTo(at, !(event->modifiers() & Qt::AltModifier));
    else
        updateCursor(at);
}

void ReplicaOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_authoring->release(event->position().toPoint(), !(event->modifiers() & Qt::AltModifier));
    updateCursor(event->position().toPoint());
}

void ReplicaOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Puts a dragged element back; otherwise lets go of the selection.
        if (m_authoring->drag().active())
            m_authoring->cancelDrag();
        else
            m_authoring->select(std::nullopt);
        update();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Shift picks the larger step and the keypad flag may come with arrow keys, so both are let
    // through. With Ctrl, Alt or Meta held nudge() is not tried, and the key goes on to the base
    // class.
    if (!(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && m_authoring->nudge(event->key(), shift))
        return;
    QWidget::keyPressEvent(event);
}

void ReplicaOverlay::updateCursor(QPoint at)
{
    const auto item = m_authoring->itemAt(at);
    if (!item)
        unsetCursor();
    else if (dragModeAt(*item, m_authoring->itemRect(*item), at) == DragMode::Size)
        setCursor(Qt::SizeFDiagCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

} // namespace kirimo::tailora
