/*
 * Turns pointer positions into layout table values for one item at a time. ReplicaDrag copies the
 * model at the press; each moveTo() takes the whole distance from the press, lets snapDelta()
 * adjust it and has applyDrag() add it to the copied values, so neither rounding nor clamping
 * builds up over a drag. A drag runs from begin() through an optional setSnap() and some moveTo()
 * calls to finish() or cancel(). The free functions hold no state.
 */
#include "skin-editor/authoring/replicadrag.h"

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
    // right() and bottom() are the last pixels inside, hence the + 1: a control on columns 10 to
    // 109 has its grip on columns 104 to 109. One that is 1 pixel wide gets an empty grip and can
    // only be moved.
    const QRect grip(rect.right() - gw + 1, rect.bottom() - gh + 1, gw, gh);
    return grip.contains(at) ? DragMode::Size : DragMode::Move;
}

// Clamped before narrowing: 40000 becomes 32767, where a bare cast would wrap it to -25536.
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
    // A top-first pair keeps its vertical value in the first slot, so a delta of (3, 7) adds 7 to
    // the first slot and 3 to the second.
    const bool topFirst = itemTopFirst(item);
    const int dx = topFirst ? delta.y() : delta.x();
    const int dy = topFirst ? delta.x() : delta.y();
    model.skinXY[2 * info.pair] = clampToSlot(atPress.xy(info.pair, 0) + dx);
    model.skinXY[2 * info.pair + 1] = clampToSlot(atPress.xy(info.pair, 1) + dy);
}

void SnapLines::addEdges(const QRect &r)
{
    xs << r.x() << r.x() + r.width();
    ys << r.y() << r.y() + r.height();
}

SnapLines snapLines(QSize background, const QList<QRect> &others)
{
    SnapLines lines;
    // An empty background would still add lines at 0, and items would snap to an edge that is not
    // there.
    if (!background.isEmpty())
        lines.addEdges(QRect(QPoint(), background));
    for (const QRect &r : others) {
        if (!r.isEmpty())
            lines.addEdges(r);
    }
    return lines;
}

// 6 divided by the zoom, rounded up and at least 1: zoom 1 gives 6, 2 gives 3, 4 gives 2 and 8
// gives 1. The inner max() avoids dividing by zero.
int snapTolerance(int zoom) { return std::max(1, (6 + zoom - 1) / std::max(1, zoom)); }

namespace {

// The shift that brings the nearest of `edges` onto one of `lines`, when
// one is within `tolerance`; ties go to the first edge and the first line.
std::optional<std::pair<int, int>> nearestLine(const QList<int> &edges, const QList<int> &lines, int tolerance)
{
    std::optional<std::pair<int, int>> best; // shift, line
    for (int edge : edges) {
        for (int line : lines) {
            const int shift = line - edge;
            if (std::abs(shift) <= tolerance && (!best || std::abs(shift) < std::abs(best->first)))
                best = std::pair{shift, line};
        }
    }
    return best;
}

} // namespace

Snapped snapDelta(const QRect &atPress, DragMode mode, QPoint delta, const SnapLines &lines, int tolerance)
{
    Snapped s{delta, std::nullopt, std::nullopt};
    const QRect r = atPress.translated(mode == DragMode::Move ? delta : QPoint());
    const int right = atPress.x() + atPress.width() + delta.x();
    const int bottom = atPress.y() + atPress.height() + delta.y();
    const QList<int> xEdges = mode == DragMode::Move ? QList<int>{r.x(), r.x() + r.width()} : QList<int>{right};
    const QList<int> yEdges = mode == DragMode::Move ? QList<int>{r.y(), r.y() + r.height()} : QList<int>{bottom};
    // An item at x 20, 30 wide and dragged by 47, has edges at 67 and 97. With a line at 100 in
    // reach the shift is 3, so the delta becomes 50 and the guide is drawn at 100.
    if (const auto x = nearestLine(xEdges, lines.xs, tolerance)) {
        s.delta.rx() += x->first;
        s.x = x->second;
    }
    if (const auto y = nearestLine(yEdges, lines.ys, tolerance)) {
        s.delta.ry() += y->first;
        s.y = y->second;
    }
    return s;
}

void ReplicaDrag::setSnap(const QRect &atPress, SnapLines lines, int tolerance)
{
    m_rectAtPress = atPress;
    m_lines = std::move(lines);
    m_tolerance = tolerance;
    // A null rectangle turns snapping off for this drag.
    m_snaps = !atPress.isNull();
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
    // Snapping is cleared here, so setSnap() has to follow begin(), not precede it.
    m_snaps = false;
    m_guideX.reset();
    m_guideY.reset();
}

bool ReplicaDrag::moveTo(SkinModel &model, QPoint at, bool snap)
{
    if (!m_active)
        return false;
    QPoint delta = at - m_pressAt;
    // The threshold counts only until the first move. After that small distances apply too, so the
    // item can be dragged back to exactly where it was pressed.
    if (!m_started && delta.manhattanLength() < m_threshold)
        return false;
    m_started = true;
    m_guideX.reset();
    m_guideY.reset();
    if (snap && m_snaps) {
        const Snapped s = snapDelta(m_rectAtPress, m_mode, delta, m_lines, m_tolerance);
        delta = s.delta;
        m_guideX = s.x;
        m_guideY = s.y;
    }
    const SkinModel before = model;
    applyDrag(model, m_atPress, m_item, m_mode, delta);
    return !(model == before);
}

void ReplicaDrag::cancel(SkinModel &model)
{
    // Only the layout numbers go back; other fields of the model stay as they are. Without an
    // active drag m_atPress may be an old copy, so the model is left alone.
    if (m_active)
        model.skinXY = m_atPress.skinXY;
    m_active = false;
    m_guideX.reset();
    m_guideY.reset();
}

bool ReplicaDrag::finish(SkinModel &model, QPoint at, bool snap)
{
    if (!m_active)
        return false;
    moveTo(model, at, snap);
    m_active = false;
    m_guideX.reset();
    m_guideY.reset();
    // Compared with the press and not with the last move: moveTo() may report no change at the
    // drop although earlier moves have already shifted the item.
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
    // The first element stands for the whole item; (0, 0) is returned when skinPosition() has no
    // place for it.
    return skinPosition(model, replicaItem(item).elements.first(), OffsetRule::PlainNumber).value_or(QPoint());
}

} // namespace kirimo::tailora
