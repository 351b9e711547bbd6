#pragma once
// Pictures made by the tests themselves, in the three kinds a skin takes
// (and fileBytes/writeFile to put them in place).

#include "tests/support/filebytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace kirimo::test {

// `width` x `height` of one colour, so two pictures can be told apart by size
// and by content.
inline QByteArray pictureBytes(const char *format, const QColor &colour, int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt reads GIF but does not write it: a 1 x 1 red GIF89a.
inline QByteArray gifBytes()
{
    static const unsigned char gif[] = {
        'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,    0,
        0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B,
    };
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

// A GIF of a few dozen bytes whose header declares a `width` x `height`
// picture (Qt decodes it to that size; the one pixel it holds is red).
inline QByteArray gifDeclaring(int width, int height)
{
    QByteArray gif = gifBytes();
    gif[6] = char(width & 0xFF);
    gif[7] = char(width >> 8);
    gif[8] = char(height & 0xFF);
    gif[9] = char(height >> 8);
    return gif;
}

inline QByteArray bmpBytes(const QColor &colour, int width = 4, int height = 3)
{
    return pictureBytes("BMP", colour, width, height);
}

} // namespace kirimo::test
