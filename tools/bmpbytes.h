#pragma once
// A 32-bit BMP with an alpha channel (BITMAPV4HEADER with bit fields). Qt
// writes BMP only without alpha, but a tray icon needs transparent corners.

#include <QByteArray>
#include <QImage>

namespace kirimo::assets {

QByteArray bmpWithAlpha(const QImage &image);

} // namespace kirimo::assets
