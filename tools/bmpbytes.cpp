#include "tools/bmpbytes.h"

namespace kirimo::assets {

namespace {

void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

} // namespace

QByteArray bmpWithAlpha(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32); // not premultiplied
    const quint32 w = quint32(img.width()), h = quint32(img.height());
    const quint32 pixelBytes = w * h * 4;
    constexpr quint32 headerBytes = 14 + 108;

    QByteArray out;
    out.reserve(int(headerBytes + pixelBytes));
    out.append("BM");
    putLe(out, headerBytes + pixelBytes, 4);
    putLe(out, 0, 4);
    putLe(out, headerBytes, 4);

    putLe(out, 108, 4); // BITMAPV4HEADER
    putLe(out, w, 4);
    putLe(out, h, 4);  // positive: rows bottom-up
    putLe(out, 1, 2);  // planes
    putLe(out, 32, 2); // bits per pixel
    putLe(out, 3, 4);  // BI_BITFIELDS
    putLe(out, pixelBytes, 4);
    putLe(out, 2835, 4); // 72 dpi
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, 0x00ff0000, 4); // red mask
    putLe(out, 0x0000ff00, 4); // green
    putLe(out, 0x000000ff, 4); // blue
    putLe(out, 0xff000000, 4); // alpha
    putLe(out, 0x73524742, 4); // 'sRGB'
    for (int i = 0; i < 9 + 3; ++i)
        putLe(out, 0, 4); // endpoints and gamma, unused with sRGB

    for (int y = int(h) - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (quint32 x = 0; x < w; ++x)
            putLe(out, line[x], 4); // 0xAARRGGBB little-endian = B, G, R, A
    }
    return out;
}

} // namespace kirimo::assets
