#pragma once
// The replica enlarged 200 or 400 %: a pane over the replica's area that
// shows it pixel for pixel (no smoothing), with a grid between the pixels
// from 400 %, and hands its mouse and keys on as replica coordinates. The
// wheel scrolls it (with Shift, sideways).

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace kirimo::tailora {

class Authoring;

class ReplicaZoom : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGridFrom = 4;

    ReplicaZoom(Authoring *authoring, QWidget *replica);

    // 1 hides the pane: the replica itself is seen and used. `centre`: the
    // replica point to bring into the middle of the pane.
    void setZoom(int zoom, QPoint centre = {});
    int zoom() const { return m_zoom; }
    // The replica point at the pane's top-left corner.
    QPoint origin() const { return m_origin; }
    void scrollTo(QPoint origin);
    // The replica point under a point of the pane.
    QPoint toReplica(QPoint at) const;
    // Draws what the replica shows now, enlarged: what a paint draws.
    void paintZoomed(QPainter &p);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    Authoring *m_authoring;
    QPointer<QWidget> m_replica;
    int m_zoom = 1;
    QPoint m_origin;
    bool m_grabbing = false;
    QPixmap m_grid; // the grid for m_gridZoom at the pane's size
    int m_gridZoom = 0;
};

} // namespace kirimo::tailora
