#include "replicadrag.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

namespace kirimo::tailora {

DragMode dragModeAt(ReplicaItem item, const QRect &rect, const QPoint &at)
{
    if (!itemHasSize(item) || rect.isEmpty())
        return DragMode::Move;
    // The grip never takes more than half the control, so a small one can
    // still be moved.
    const int gw = std::min(kSizeGrip, rect.width() / 2);
    const int gh = std::min(kSizeGrip, rect.height() / 2);
    const QRect grip(rect.right() - gw + 1, rect.bottom() - gh + 1, gw, gh);
    return grip.contains(at) ? DragMode::Size : DragMode::Move;
}

qint16 clampToSlot(int value) { return qint16(std::clamp(value, -32768, 32767)); }

qint16 clampToSize(int value) { return qint16(std::clamp(value, 0, 32767)); }

void applyDrag(SkinModel &model, const SkinModel &atPress, ReplicaItem item, DragMode mode, QPoint delta)
{
    const ReplicaItemInfo &info = replicaItem(item);
    if (mode == DragMode::Size && itemHasSize(item)) {
        const int pair = itemSizePair(item);
        model.skinXY[2 * pair] = clampToSize(atPress.xy(pair, 0) + delta.x());
        model.skinXY[2 * pair + 1] = clampToSize(atPress.xy(pair, 1) + delta.y());
        return;
    }
    const bool topFirst = itemTopFirst(item);
    const int dx = topFirst ? delta.y() : delta.x();
    const int dy = topFirst ? delta.x() : delta.y();
    model.skinXY[2 * info.pair] = clampToSlot(atPress.xy(info.pair, 0) + dx);
    model.skinXY[2 * info.pair + 1] = clampToSlot(atPress.xy(info.pair, 1) + dy);
}

void ReplicaDrag::begin(const SkinModel &model, ReplicaItem item, DragMode mode, QPoint pressAt, int threshold)
{
    m_atPress = model;
    m_item = item;
    m_mode = mode;
    m_pressAt = pressAt;
    m_threshold = threshold;
    m_active = true;
    m_started = false;
}

bool ReplicaDrag::moveTo(SkinModel &model, QPoint at)
{
    if (!m_active)
        return false;
    const QPoint delta = at - m_pressAt;
    if (!m_started && delta.manhattanLength() < m_threshold)
        return false;
    m_started = true;
    const SkinModel before = model;
    applyDrag(model, m_atPress, m_item, m_mode, delta);
    return !(model == before);
}

void ReplicaDrag::cancel(SkinModel &model)
{
    if (m_active)
        model.skinXY = m_atPress.skinXY;
    m_active = false;
}

bool ReplicaDrag::finish(SkinModel &model, QPoint at)
{
    if (!m_active)
        return false;
    moveTo(model, at);
    m_active = false;
    return !(model.skinXY == m_atPress.skinXY);
}

QPoint arrowStep(int key, bool shift)
{
    const int step = shift ? 10 : 1;
    switch (key) {
    case Qt::Key_Left:
        return {-step, 0};
    case Qt::Key_Right:
        return {step, 0};
    case Qt::Key_Up:
        return {0, -step};
    case Qt::Key_Down:
        return {0, step};
    default:
        return {};
    }
}

QPoint itemAnchor(const SkinModel &model, ReplicaItem item)
{
    return skinPosition(model, replicaItem(item).elements.first(), OffsetRule::PlainNumber).value_or(QPoint());
}

} // namespace kirimo::tailora
