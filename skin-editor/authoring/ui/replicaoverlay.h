#pragma once
// A clear pane over the whole replica that takes its mouse and keys for
// moving and sizing, and draws the selected element's outline and, while it
// is dragged, the numbers where it will land.

#include <QWidget>

namespace kirimo::tailora {

class Authoring;

class ReplicaOverlay : public QWidget
{
    Q_OBJECT
public:
    ReplicaOverlay(Authoring *authoring, QWidget *replica);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateCursor(QPoint at);
    Authoring *m_authoring;
};

} // namespace kirimo::tailora
