/*
 * Shows the replica enlarged by grabbing it into a pixmap at each paint and drawing that without
 * smoothing. Mouse positions are turned back into replica coordinates before they go to Authoring,
 * so dragging works there as it does unzoomed. An event filter on the replica and its direct
 * children asks for a repaint when they change. m_zoom and m_origin together decide which part is
 * shown, and scrollTo() keeps the origin in range.
 */
#include "skin-editor/authoring/ui/replicazoom.h"

#include "skin-editor/authoring/ui/authoring.h"
#include "skin-editor/authoring/ui/replicaoverlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace kirimo::tailora {

ReplicaZoom::ReplicaZoom(Authoring *authoring, QWidget *replica)
    : QWidget(replica->parentWidget())
    , m_authoring(authoring)
    , m_replica(replica)
{
    setObjectName(QStringLiteral("ReplicaZoom"));
    // It covers the replica whole: nothing beneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    hide();
    replica->installEventFilter(this);
    // Covers the children that exist at this moment; one added later is not watched.
    for (QWidget *w : replica->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->installEventFilter(this);
}

void ReplicaZoom::setZoom(int zoom, QPoint centre)
{
    m_zoom = std::max(1, zoom);
    // The pane must have the replica's size before the middle is worked out. For a pane of 400 by
    // 300 at zoom 2, centre (200, 150) gives origin (100, 75).
    follow();
    scrollTo(centre - QPoint(width(), height()) / (2 * m_zoom));
    setVisible(m_zoom > 1);
    if (m_zoom > 1)
        raise();
    update();
}

void ReplicaZoom::follow()
{
    if (m_replica)
        setGeometry(m_replica->geometry());
    // A resized replica changes how far the origin may go, so the old one is clamped again.
    scrollTo(m_origin);
}

void ReplicaZoom::scrollTo(QPoint origin)
{
    // Within the replica's area: what the pane shows is always part of it.
    const QSize area = m_replica ? m_replica->size() : QSize();
    // A pane 400 wide at zoom 4 shows 100 replica pixels, so the origin stops at 300. If the
    // replica is gone, both limits are 0.
    const int maxX = std::max(0, area.width() - width() / std::max(1, m_zoom));
    const int maxY = std::max(0, area.height() - height() / std::max(1, m_zoom));
    m_origin = QPoint(std::clamp(origin.x(), 0, maxX), std::clamp(origin.y(), 0, maxY));
    update();
}

QPoint ReplicaZoom::toReplica(QPoint at) const
{
    // Rounds down also left of or above the pane, where a drag may go. At zoom 4, -1 to -4 give -1
    // and -5 gives -2; plain division would turn -1 to -3 into 0.
    auto down = [this](int v) { return v >= 0 ? v / m_zoom : -((-v + m_zoom - 1) / m_zoom); };
    return QPoint(down(at.x()), down(at.y())) + m_origin;
}

void ReplicaZoom::paintZoomed(QPainter &p)
{
    // The pane is marked opaque, so Qt does not clear it first.
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!m_replica)
        return;
    // Only the part that the enlargement can show is drawn.
    const QRect source(m_origin, (size() / m_zoom).grownBy(QMargins(0, 0, 1, 1)));
    // Grabbing makes the watched widgets paint, and those events pass through eventFilter().
    // Without the flag each paint would ask for another.
    m_grabbing = true;
    const QPixmap shot = m_replica->grab(source.intersected(m_replica->rect()));
    m_grabbing = false;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The size is taken in logical units, since on a scaled screen the pixmap has more pixels than
    // the replica has units.
    p.drawPixmap(QRect(QPoint(), shot.deviceIndependentSize().toSize() * m_zoom), shot);
    if (m_zoom < kGridFrom)
        return;
    // A line between every two pixels, faint enough to see the colours by:
    // drawn once for the pane's size, then laid over every frame whole.
    const QSize w = shot.deviceIndependentSize().toSize() * m_zoom;
    if (m_grid.size() != w || m_gridZoom != m_zoom) {
        m_grid = QPixmap(w);
        m_grid.fill(Qt::transparent);
        m_gridZoom = m_zoom;
        QPainter g(&m_grid);
        const QColor ink(128, 128, 128, 90);
        for (int x = m_zoom; x < w.width(); x += m_zoom)
            g.fillRect(QRect(x, 0, 1, w.height()), ink);
        for (int y = m_zoom; y < w.height(); y += m_zoom)
            g.fillRect(QRect(0, y, w.width(), 1), ink);
    }
    p.drawPixmap(0, 0, m_grid);
}

void ReplicaZoom::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintZoomed(p);
}

void ReplicaZoom::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_authoring->press(toReplica(event->position().toPoint()));
    update();
}

void ReplicaZoom::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        m_authoring->moveTo(toReplica(event->position().toPoint()), !(event->modifiers() & Qt::AltModifier));
        update();
    }
}

void ReplicaZoom::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_authoring->release(toReplica(event->position().toPoint()), !(event->modifiers() & Qt::AltModifier));
    update();
}

void ReplicaZoom::wheelEvent(QWheelEvent *event)
{
    // A notch moves a tenth of the pane, sideways with Shift.
    QPoint steps = event->angleDelta() / 120;
    if (event->modifiers() & Qt::ShiftModifier)
        steps = QPoint(steps.y(), steps.x());
    // At zoom 2 a pane 400 wide moves 20 replica pixels a notch, which is 40 on screen.
    const QPoint page(width() / (10 * m_zoom), height() / (10 * m_zoom));
    scrollTo(m_origin - QPoint(steps.x() * page.x(), steps.y() * page.y()));
    event->accept();
}

void ReplicaZoom::keyPressEvent(QKeyEvent *event)
{
    // The arrow keys and Esc do what they do in the replica.
    QCoreApplication::sendEvent(m_authoring->overlay(), event);
    update();
}

bool ReplicaZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (m_zoom <= 1 || m_grabbing)
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_replica)
            follow();
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Paint:
    case QEvent::ZOrderChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        // The replica changed: shown again at the next paint.
        update();
        break;
    default:
        break;
    }
    // Watched events are never swallowed; the replica still handles them itself.
    return false;
}

} // namespace kirimo::tailora
