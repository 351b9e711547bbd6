/*
 * Draws the toolbar's pictures with painter calls on a grid of 16 x 16 units and builds the
 * buttons that carry them. Each icon function hands its drawing to drawn(), which wraps it in an
 * icon engine; the drawing itself runs later, when the engine asks for an image of a given size.
 * Undo and redo share one drawing, mirrored for redo. The other button states are derived from the
 * finished normal picture, so a drawing deals with one look only.
 */
#include "skin-editor/toolicons.h"

#include "shared/appicon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace kirimo {

namespace {

// Drawn when a button first paints it, greyed out as the style does while
// the button is disabled.
class ToolIconEngine : public DrawnIconEngine
{
public:
    using DrawnIconEngine::DrawnIconEngine;
    // QIcon clones its engine when a shared icon is about to be modified; returning this same type
    // keeps the style's greying in the copy.
    QIconEngine *clone() const override { return new ToolIconEngine(*this); }

protected:
    // The style takes its colours from the option, and no widget is at hand here to fill one in,
    // so the application's palette is set by hand.
    QPixmap forMode(QIcon::Mode mode, const QPixmap &normal) const override
    {
        QStyleOption opt(0);
        opt.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &opt);
    }
};

template<typename Draw>
QIcon drawn(Draw draw)
{
    // The drawing is captured by value because it runs after this function has returned.
    return QIcon(new ToolIconEngine(
        [draw](int size) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised memory, so it must be cleared before anything is
            // drawn over it.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Drawings keep to units of 0 to 16 at any size: at 32 the factor is 2, and a point at
            // 1.5 lands on 3.
            p.scale(size / 16.0, size / 16.0);
            draw(p);
            return image;
        },
        {16, 32}));
}

} // namespace

QIcon openSkinIcon()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(150, 110, 30), 1));
        p.setBrush(QColor(240, 200, 90));
        // Coordinates on halves put a one-unit pen exactly on a pixel row at size 16: centred on
        // 1.5, it covers 1 to 2 and stays sharp despite antialiasing.
        p.drawRect(QRectF(1.5, 3.5, 11, 10)); // the folder's back
        p.drawRect(QRectF(1.5, 2.5, 5, 2));   // its tab
        p.setBrush(QColor(255, 225, 130));
        QPainterPath front; // the opening flap
        front.moveTo(1.5, 13.5);
        front.lineTo(4.5, 7.5);
        front.lineTo(15.0, 7.5);
        front.lineTo(12.5, 13.5);
        front.closeSubpath();
        // Painted last, so the flap covers the lower part of the back.
        p.drawPath(front);
    });
}

QIcon newSkinIcon()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 110), 1));
        p.setBrush(Qt::white);
        QPainterPath sheet;
        sheet.moveTo(3.5, 1.5);
        sheet.lineTo(10.5, 1.5);
        sheet.lineTo(13.5, 4.5);
        sheet.lineTo(13.5, 14.5);
        sheet.lineTo(3.5, 14.5);
        sheet.closeSubpath();
        p.drawPath(sheet);
        // These two lines fold the cut corner, joining the ends of the sheet's slanted edge.
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
        p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
        // A spark: something new.
        p.setPen(QPen(QColor(230, 150, 20), 1.5));
        p.drawLine(QPointF(6, 9), QPointF(11, 9));
        p.drawLine(QPointF(8.5, 6.5), QPointF(8.5, 11.5));
    });
}

QIcon helpIcon()
{
    return drawn([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 200));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        // The question mark as strokes: no font needs loading for it.
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Without this the blue brush would still be set and drawPath() would fill the open hook
        // as if it were closed.
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(5.6, 6.2);
        hook.cubicTo(5.6, 3.6, 10.4, 3.6, 10.4, 6.2);
        hook.cubicTo(10.4, 7.9, 8.0, 8.0, 8.0, 10.0);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The dot's top is at 11.3 and the hook's round end reaches 10.9, which leaves a narrow
        // gap between them.
        p.drawEllipse(QPointF(8.0, 12.4), 1.1, 1.1);
    });
}

namespace {

// A curved arrow pointing left (undo) or, mirrored, right (redo).
QIcon turnIcon(bool forward)
{
    return drawn([forward](QPainter &p) {
        if (forward) {
            // Together these map x to 16 - x, so the arrow's tip moves from 1.5 to 14.5. Scaling
            // first would throw the drawing off the left side of the image.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        const QColor ink(40, 90, 170);
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(4, 7);
        arc.cubicTo(8, 3, 14, 5, 13, 10);
        arc.cubicTo(12.5, 12.5, 10, 13.5, 8, 13.5);
        p.drawPath(arc);
        // The head is filled without an outline, as the arc's wide pen would blunt its points.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        QPainterPath head;
        head.moveTo(1.5, 8.5);
        head.lineTo(6.5, 3.0);
        head.lineTo(7.5, 9.5);
        head.closeSubpath();
        p.drawPath(head);
    });
}

} // namespace

QIcon undoIcon() { return turnIcon(false); }
QIcon redoIcon() { return turnIcon(true); }

QIcon checkIcon()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 110), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 12));
        p.setPen(QPen(QColor(30, 150, 60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(7.5, 11.5), QPointF(11.5, 5.5)}));
    });
}

QToolButton *toolButton(QWidget *parent, const QString &name, const QIcon &icon, const QString &tip, int x)
{
    // The parent owns the button and deletes it. If the parent is already visible, the caller has
    // to show the button itself.
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setGeometry(x, 0, 21, 21);
    // A click therefore leaves the keyboard focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace kirimo
