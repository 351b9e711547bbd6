#pragma once
// Moving and sizing a replica item with the mouse or the arrow keys, as
// changes of the layout table: no widgets, so every rule is testable alone.

#include "skin-editor/authoring/replicaitems.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace kirimo::tailora {

enum class DragMode { Move, Size };

// How near the lower-right corner (in pixels, inside the control) a press
// sizes instead of moving.
constexpr int kSizeGrip = 6;

// Move, or Size when the item has a size and `at` (replica coordinates) lies
// in the grip of its rectangle `rect`.
DragMode dragModeAt(ReplicaItem item, const QRect &rect, const QPoint &at);

qint16 clampToSlot(int value); // signed 16-bit
qint16 clampToSize(int value); // 0 to 32767

// The item's pair of `atPress` moved by `delta` (replica pixels, right and
// down), or its size pair grown by `delta`, stored into `model`. Values stop
// at the ends of the signed 16-bit range (sizes at 0).
void applyDrag(SkinModel &model, const SkinModel &atPress, ReplicaItem item, DragMode mode, QPoint delta);

// Snapping while dragging: the lines the dragged item's edges are drawn to
// (replica pixels: x of vertical lines, y of horizontal ones). An edge is a
// rectangle's left or top, or the first pixel past its right or bottom, so
// that snapped items touch without overlapping.
struct SnapLines {
    QList<int> xs, ys;
    void addEdges(const QRect &r); // its four edges
};
// The background's edges and the edges of every other shown item.
SnapLines snapLines(QSize background, const QList<QRect> &others);

// How near (in replica pixels) an edge must come to a line to snap: a few
// screen pixels, whatever the zoom.
int snapTolerance(int zoom);

struct Snapped {
    QPoint delta;         // the drag's delta once snapped
    std::optional<int> x; // the vertical guide line shown, if one snapped
    std::optional<int> y; // the horizontal one
};
// `delta` snapped for the item that was `atPress` when pressed: its moving
// edges (all four when moved, right and bottom when sized) go to the nearest
// line within `tolerance`, each direction on its own.
Snapped snapDelta(const QRect &atPress, DragMode mode, QPoint delta, const SnapLines &lines, int tolerance);

// One drag from press to drop or Esc. The model follows the pointer (the
// replica and fields show it live); nothing is saved until the drop.
class ReplicaDrag
{
public:
    // `threshold`: how far the pointer must go before the item moves, so a
    // click that selects never shifts it by a pixel.
    void begin(const SkinModel &model, ReplicaItem item, DragMode mode, QPoint pressAt, int threshold = 0);
    bool active() const { return m_active; }
    ReplicaItem item() const { return m_item; }
    DragMode mode() const { return m_mode; }
    const SkinModel &atPress() const { return m_atPress; }

    // Snapping for this drag: the item's rectangle at the press and the
    // lines to snap to. Without it (or with `snap` false below) the item
    // follows the pointer pixel for pixel.
    void setSnap(const QRect &atPress, SnapLines lines, int tolerance);
    // The guide lines of the last move (none when nothing snapped).
    std::optional<int> guideX() const { return m_guideX; }
    std::optional<int> guideY() const { return m_guideY; }

    // Pointer at `at`: the model takes the values of that place; true when
    // they changed. `snap` false (Alt held) drags without snapping.
    bool moveTo(SkinModel &model, QPoint at, bool snap = true);
    // Esc: the model as it was at the press.
    void cancel(SkinModel &model);
    // Drop at `at`; true when the model now differs from the press.
    bool finish(SkinModel &model, QPoint at, bool snap = true);

private:
    SkinModel m_atPress;
    ReplicaItem m_item = ReplicaItem::DayList;
    DragMode m_mode = DragMode::Move;
    QPoint m_pressAt;
    int m_threshold = 0;
    bool m_active = false;
    bool m_started = false;
    QRect m_rectAtPress;
    SnapLines m_lines;
    int m_tolerance = 0;
    bool m_snaps = false;
    std::optional<int> m_guideX, m_guideY;
};

// Arrow keys: 1 pixel, 10 with Shift; (0, 0) for any other key.
QPoint arrowStep(int key, bool shift);

// Where the item's first control lands: Kirimo's place of it, the plain
// number rule as the editor adds offsets (for the outline and numbers shown
// while dragging).
QPoint itemAnchor(const SkinModel &model, ReplicaItem item);

} // namespace kirimo::tailora
