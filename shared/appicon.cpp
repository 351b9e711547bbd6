/*
 * Draws the two program icons with QPainter and serves them through a QIconEngine. The paint
 * functions work in a 64-unit square that is scaled to the pixel size asked for, with a simpler
 * design below 24 pixels. The engine reads only the header of a picture beside the program at
 * construction; pixmap() then decodes that picture for its exact size, draws any other size, and
 * keeps the result by side length. A picture that is absent, unreadable or of the wrong size falls
 * back to drawing, so callers need no error path. The shared icons fix the picture's path at their
 * first use, so the application object has to exist by then.
 */
#include "shared/appicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtEndian>

#include <png.h>

namespace kirimo {

namespace {

// The shipped pictures are icons: no larger than this.
constexpr quint32 kShippedMaxSide = 1024;
// Checked before the file is read into memory; a larger one counts as unreadable and the icon is
// drawn instead.
constexpr qint64 kShippedMaxBytes = 8 * 1024 * 1024;

QImage blank(int size)
{
    // QImage leaves new pixels uninitialised, so without the fill the parts no shape covers would
    // show leftover memory.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The bell of the program icon, in a 64-unit box whose top-left is (x, y).
void drawBell(QPainter &p, qreal x, qreal y, qreal w, bool outline)
{
    // The outline is laid out on a 24-unit grid and pt() maps it to the canvas. With x = 35, y =
    // 34 and w = 27, s is 1.125 and the top of the bell (12, 1.5) lands at about (48.5, 35.7).
    const qreal s = w / 24.0;
    auto pt = [&](qreal px, qreal py) { return QPointF(x + px * s, y + py * s); };
    QPainterPath bell;
    bell.moveTo(pt(12, 1.5));
    bell.cubicTo(pt(17.5, 1.5), pt(19.5, 6), pt(19.5, 11));
    bell.lineTo(pt(19.5, 15));
    bell.cubicTo(pt(19.5, 17), pt(22.5, 18), pt(22.5, 19.5));
    bell.lineTo(pt(1.5, 19.5));
    bell.cubicTo(pt(1.5, 18), pt(4.5, 17), pt(4.5, 15));
    bell.lineTo(pt(4.5, 11));
    bell.cubicTo(pt(4.5, 6), pt(6.5, 1.5), pt(12, 1.5));
    bell.closeSubpath();
    // The white halo has to come first: the fill then covers its inner half. Its pen reaches 1.6
    // grid units outside the path and the brown edge only 0.5, so 1.1 units of white stay visible
    // around the bell.
    if (outline) {
        p.setPen(QPen(QColor(255, 255, 255), 3.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bell);
        p.drawEllipse(pt(12, 21.5), 3.0 * s, 3.0 * s);
    }
    QLinearGradient g(pt(0, 0), pt(24, 20));
    g.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
    g.setColorAt(1, QColor(0xf5, 0x9e, 0x0b));
    p.setPen(QPen(QColor(0xc2, 0x74, 0x0a), 1.0 * s));
    p.setBrush(g);
    p.drawPath(bell);
    p.setBrush(QColor(0xc2, 0x74, 0x0a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(pt(12, 21.5), 2.4 * s, 2.4 * s);
    // a highlight keeps the bell from looking flat
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.6 * s, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock: this runs
    // from 100 to 170 degrees, the upper left of the bell.
    p.drawArc(QRectF(pt(7.5, 4.5), pt(13.5, 14)), 100 * 16, 70 * 16);
}

void paintProgramIcon(QPainter &p, int size)
{
    // At 16 pixels one unit is a quarter of a pixel, so the usual 1.4-unit outline would be a
    // faint 0.35 pixel; the tiny design uses 3.0 units, 0.75 pixel, and leaves out the shadow,
    // rings and bell.
    const bool tiny = size < 24;
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    const QRectF sheet = tiny ? QRectF(3, 7, 58, 54) : QRectF(6, 10, 52, 48);
    const qreal radius = tiny ? 9 : 8;

    // soft shadow
    if (!tiny) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawRoundedRect(sheet.translated(0, 2.0), radius, radius);
    }

    QPainterPath body;
    body.addRoundedRect(sheet, radius, radius);
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb4), tiny ? 3.0 : 1.4));
    p.setBrush(QColor(0xfb, 0xfc, 0xfe));
    p.drawPath(body);

    // header band
    const qreal bandH = tiny ? 18 : 15;
    p.save();
    // The band is a plain rectangle; the clip rounds its upper corners to the sheet's. It must be
    // undone by restore() before the rings are drawn, as they rise above the sheet's top edge and
    // would be cut off.
    p.setClipPath(body);
    QLinearGradient band(sheet.topLeft(), QPointF(sheet.left(), sheet.top() + bandH));
    band.setColorAt(0, QColor(0x5b, 0x9c, 0xff));
    band.setColorAt(1, QColor(0x2f, 0x6f, 0xe0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), bandH));
    p.restore();
    // The band has covered the inner half of the first outline, so the edge is stroked again,
    // without a brush to keep the band.
    p.setPen(QPen(QColor(0x24, 0x57, 0xb5), tiny ? 3.0 : 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    if (!tiny) {
        // binding rings
        for (qreal rx : {20.0, 44.0}) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1d, 0x3f, 0x80));
            p.drawEllipse(QPointF(rx, sheet.top() + 6), 2.6, 2.6);
            p.setPen(QPen(QColor(0x5d, 0x67, 0x76), 3.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(rx, sheet.top() - 5), QPointF(rx, sheet.top() + 5));
        }
    }

    // day grid: 4 x 3 cells, one of them today
    const int cols = tiny ? 3 : 4;
    const int rows = tiny ? 2 : 3;
    // The grid has to fit the sheet. In the large design columns start at 13, 22.5, 32 and 41.5
    // and end at 47.5, left of the sheet's edge at 58; rows start at 31, 39.5 and 48 and end at
    // 54, above its bottom, also at 58. Changing a step or the band height means checking these
    // sums.
    const qreal gx = sheet.left() + (tiny ? 8 : 7);
    const qreal gy = sheet.top() + bandH + (tiny ? 7 : 6);
    const qreal cw = tiny ? 14 : 9.5;
    const qreal ch = tiny ? 13 : 8.5;
    const qreal cell = tiny ? 9 : 6;
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const bool today = (r == 0 && c == 1);
            if (!tiny && r == 2 && c >= 2)
                continue; // the bell sits there
            p.setBrush(today ? QColor(0xef, 0x44, 0x44) : QColor(0xc3, 0xcd, 0xdb));
            p.drawRoundedRect(QRectF(gx + c * cw, gy + r * ch, cell, cell), 1.5, 1.5);
        }
    }

    // Last, so that the bell lies over the sheet. The halo of its clapper ends at 34 + 26.1 *
    // 1.125, about 63.4, just inside the 64-unit canvas; a larger or lower bell would be cut off.
    if (!tiny)
        drawBell(p, 35, 34, 27, true);
}

void paintEditorIcon(QPainter &p, int size)
{
    const bool tiny = size < 24;
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // palette: a rounded blob with a thumb hole
    QPainterPath pal;
    pal.moveTo(32, 6);
    pal.cubicTo(50, 6, 61, 17, 61, 31);
    pal.cubicTo(61, 42, 54, 46, 47, 45);
    pal.cubicTo(41, 44, 38, 48, 40, 53);
    pal.cubicTo(42, 58, 38, 61, 31, 61);
    pal.cubicTo(15, 61, 3, 49, 3, 33);
    pal.cubicTo(3, 17, 15, 6, 32, 6);
    pal.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(44, 35), 4.5, 4.0);
    // Subtracting the hole from the path, rather than painting over it, lets whatever is behind
    // the icon show through; the shadow below uses the same path, moved down two units.
    pal = pal.subtracted(hole);

    if (!tiny) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawPath(pal.translated(0, 2));
    }
    QLinearGradient wood(QPointF(5, 8), QPointF(55, 60));
    wood.setColorAt(0, QColor(0xfb, 0xe7, 0xc6));
    wood.setColorAt(1, QColor(0xe8, 0xbf, 0x86));
    p.setPen(QPen(QColor(0xa8, 0x74, 0x38), tiny ? 3.0 : 1.6));
    p.setBrush(wood);
    p.drawPath(pal);

    // paint dabs
    struct Dab {
        qreal x, y;
        QColor c;
    };
    const Dab dabs[] = {
        {18, 20, QColor(0xef, 0x44, 0x44)}, {32, 15, QColor(0xf5, 0x9e, 0x0b)}, {46, 20, QColor(0x22, 0xc5, 0x5e)},
        {14, 35, QColor(0x3b, 0x82, 0xf6)}, {21, 49, QColor(0xa8, 0x55, 0xf7)},
    };
    const qreal r = tiny ? 6.5 : 5.5;
    for (const Dab &d : dabs) {
        // The pen is set anew for each dab because the highlight of the one before switched it
        // off.
        p.setPen(tiny ? Qt::NoPen : QPen(d.c.darker(130), 1.0));
        p.setBrush(d.c);
        p.drawEllipse(QPointF(d.x, d.y), r, r);
        if (!tiny) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 120));
            p.drawEllipse(QPointF(d.x - 1.8, d.y - 1.8), 1.6, 1.6);
        }
    }

    if (tiny)
        return;
    // brush across the palette, from lower right to the middle
    p.save();
    // After these two calls the brush is drawn along a straight x axis through (33, 40) that rises
    // to the right. The handle's end at x = 28 lands near (52, 19), and the bristles' point at x =
    // -21 near (19, 56).
    p.translate(33, 40);
    p.rotate(-48);
    // handle
    QLinearGradient handle(QPointF(0, -3), QPointF(0, 3));
    handle.setColorAt(0, QColor(0x4b, 0x55, 0x63));
    handle.setColorAt(1, QColor(0x1f, 0x29, 0x37));
    p.setPen(Qt::NoPen);
    p.setBrush(handle);
    p.drawRoundedRect(QRectF(-2, -2.6, 30, 5.2), 2.6, 2.6);
    // ferrule
    QLinearGradient metal(QPointF(0, -3.2), QPointF(0, 3.2));
    metal.setColorAt(0, QColor(0xe5, 0xe7, 0xeb));
    metal.setColorAt(0.5, QColor(0x9c, 0xa3, 0xaf));
    metal.setColorAt(1, QColor(0x6b, 0x72, 0x80));
    p.setBrush(metal);
    // Reaches from -9 to -1 and so overlaps the handle, which begins at -2; the bristles start
    // exactly at -9. Moving one part alone would open a gap.
    p.drawRect(QRectF(-9, -3.2, 8, 6.4));
    // bristles with paint
    QPainterPath tip;
    tip.moveTo(-9, -3.4);
    tip.cubicTo(-14, -3.4, -18, -1.5, -21, 0);
    tip.cubicTo(-18, 1.5, -14, 3.4, -9, 3.4);
    tip.closeSubpath();
    p.setBrush(QColor(0x3b, 0x82, 0xf6));
    p.setPen(QPen(QColor(0x1e, 0x40, 0xaf), 0.8));
    p.drawPath(tip);
    p.restore();
}

// The picture beside the program is read with libpng itself: any Qt image
// reader, even one told the format, first has every image format plugin
// looked up and opened (half a millisecond, before the first frame).

// The side of a square PNG from its header (signature, then IHDR), or 0.
int shippedSide(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Eight signature bytes, four of length, four of chunk type at offset 12, then width at 16 and
    // height at 20, both big-endian.
    const QByteArray head = file.read(24);
    if (head.size() < 24 || png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) != 0
        || head.mid(12, 4) != "IHDR")
        return 0;
    const quint32 width = qFromBigEndian<quint32>(head.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(head.constData() + 20);
    // The limit also keeps the cast to int in range. 0 stands for "no usable picture", which
    // pixmap() can't confuse with a size, since it turns away sides below 1 first.
    return width == height && width > 0 && width <= kShippedMaxSide ? int(width) : 0;
}

// The PNG at `path` if it is `side` pixels square, as Qt's reader gives it
// (ARGB32, not premultiplied); else a null image.
QImage readShipped(const QString &path, int side)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kShippedMaxBytes)
        return {};
    const QByteArray bytes = file.readAll();
    // libpng's simplified reader requires the structure zeroed and its version set before the
    // first call.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return {};
    // Needed for the returns before the read is finished; after a finished read libpng has already
    // released its data and this does nothing.
    const auto freePng = qScopeGuard([&] { png_image_free(&png); });
    // The file may have changed since its header was read at construction, so the size is checked
    // again before libpng writes into an image of `side` rows.
    if (png.width != quint32(side) || png.height != quint32(side))
        return {};
    // ARGB32 holds its pixels as 0xAARRGGBB words.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(side, side, QImage::Format_ARGB32);
    // Passing bytesPerLine() as the row step makes libpng write rows exactly where QImage expects
    // them. The null background is allowed because the format keeps its alpha channel.
    if (image.isNull()
        || !png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return {};
    return image;
}

QString besideProgram(const char *fileName)
{
    // Without an application object the folder is unknown; the empty path makes the engine skip
    // the picture and draw every size.
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
}

} // namespace

DrawnIconEngine::DrawnIconEngine(Draw draw, QList<int> sizes, const QString &shipped)
    : m_draw(std::move(draw))
    , m_sizes(std::move(sizes))
    , m_shipped(shipped)
{
    // Only the picture's header: it is decoded when that size is shown.
    if (!m_shipped.isEmpty())
        m_shippedSize = shippedSide(m_shipped);
}

// The copy takes along the pixmaps made so far, but later ones are kept separately. A subclass
// with its own forMode() must override this as well, or its clones turn into plain engines.
QIconEngine *DrawnIconEngine::clone() const { return new DrawnIconEngine(*this); }

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    if (m_shippedSize > 0)
        return {QSize(m_shippedSize, m_shippedSize)};
    QList<QSize> sizes;
    for (int s : std::as_const(m_sizes))
        sizes.append(QSize(s, s));
    return sizes;
}

QSize DrawnIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // Any size is granted, not just the offered ones, so nothing is scaled up from a neighbour:
    // 100 x 40 gives 40 x 40.
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
}

QPixmap DrawnIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const int side = qMin(size.width(), size.height());
    if (side <= 0)
        return QPixmap();
    auto it = m_pixmaps.constFind(side);
    if (it == m_pixmaps.constEnd()) {
        QImage image;
        if (side == m_shippedSize)
            image = readShipped(m_shipped, side);
        // Catches both cases at once: a null image from a failed read, or from no read at all, has
        // size 0 x 0 and never equals the wanted size.
        if (image.size() != QSize(side, side))
            image = m_draw(side);
        it = m_pixmaps.insert(side, QPixmap::fromImage(image));
    }
    // Only the Normal picture is kept; the other modes are derived from it at each call.
    return mode == QIcon::Normal ? *it : forMode(mode, *it);
}

void DrawnIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // The pixmap is made in device pixels and then marked with the ratio: a 32 x 32 rect at 1.5
    // takes the 48-pixel picture and still covers 32 units. Setting the ratio detaches `pm` from
    // the kept pixmap, which stays at 1. In a rect that isn't square the icon sits at the top
    // left.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = pixmap(rect.size() * dpr, mode, state);
    pm.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect.topLeft(), pm);
}

QPixmap DrawnIconEngine::forMode(QIcon::Mode, const QPixmap &normal) const { return normal; }

QImage programIconImage(int size)
{
    QImage img = blank(size);
    QPainter p(&img);
    paintProgramIcon(p, size);
    return img;
}

QImage editorIconImage(int size)
{
    QImage img = blank(size);
    QPainter p(&img);
    paintEditorIcon(p, size);
    return img;
}

// One per run: the window, the tray and the About panel share what it drew.
QIcon programIcon()
{
    // Built at the first call, and QIcon takes ownership of the engine. If that call came before
    // the application object, the path would stay empty for the whole run.
    static const QIcon icon(new DrawnIconEngine(programIconImage, {std::begin(kIconSizes), std::end(kIconSizes)},
                                                besideProgram("kirimo.png")));
    return icon;
}

QIcon editorIcon()
{
    // An engine of its own, so equal sizes of the two icons don't share a pixmap.
    static const QIcon icon(new DrawnIconEngine(editorIconImage, {std::begin(kIconSizes), std::end(kIconSizes)},
                                                besideProgram("tailora.png")));
    return icon;
}

} // namespace kirimo
