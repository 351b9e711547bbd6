#include "toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kirimo {

namespace {

template<typename Draw>
QIcon drawn(Draw draw)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

QIcon openSkinIcon()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(150, 110, 30), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 3.5, 11, 10));          // the folder's back
        p.drawRect(QRectF(1.5, 2.5, 5, 2));            // its tab
        p.setBrush(QColor(255, 225, 130));
        QPainterPath front;                             // the opening flap
        front.moveTo(1.5, 13.5);
        front.lineTo(4.5, 7.5);
        front.lineTo(15.0, 7.5);
        front.lineTo(12.5, 13.5);
        front.closeSubpath();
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
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(5.6, 6.2);
        hook.cubicTo(5.6, 3.6, 10.4, 3.6, 10.4, 6.2);
        hook.cubicTo(10.4, 7.9, 8.0, 8.0, 8.0, 10.0);
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8.0, 12.4), 1.1, 1.1);
    });
}

} // namespace kirimo
