#pragma once
// The programs' own icons, drawn in code so that no picture file has to be
// found at run time: Kirimo's (a calendar sheet with a small bell) is the
// About panel's picture and the tray icon of a skin that names none.
// The icons draw a size only when it is first asked for; at the size of the
// picture the build puts beside the programs (kirimo.png, tailora.png, drawn
// by the same code) they show that picture instead of drawing it.

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPixmap>

#include <functional>

namespace kirimo {

// Sizes drawn into the icons; 32 is the About panel's.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

QImage programIconImage(int size);
QImage editorIconImage(int size);

QIcon programIcon();
QIcon editorIcon();

// An icon drawn by `draw` at each size asked for (once; kept for the next
// time), offering `sizes`; with a picture file `shipped` that can be read, it
// offers only that picture's size and shows the picture there. A window's
// icon is sent to the window system at every size an icon offers, so
// offering one keeps the others from being drawn at start.
class DrawnIconEngine : public QIconEngine
{
public:
    using Draw = std::function<QImage(int size)>;
    DrawnIconEngine(Draw draw, QList<int> sizes, const QString &shipped = QString());

    QIconEngine *clone() const override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;

protected:
    // The picture of a mode other than Normal, made from the Normal one
    // (here the same; widgets grey out a disabled one).
    virtual QPixmap forMode(QIcon::Mode mode, const QPixmap &normal) const;

private:
    Draw m_draw;
    QList<int> m_sizes;
    QString m_shipped;
    int m_shippedSize = 0;
    QHash<int, QPixmap> m_pixmaps;
};

} // namespace kirimo
