#pragma once
// Properties checked by the fuzz targets. A broken one aborts, so libFuzzer
// keeps the input and the replay test fails on it.

#include "shared/textfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond);                           \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A character the decoder gives for a byte that is not valid on its own.
inline bool isRawChar(QChar c)
{
    return c.unicode() >= 0xF780 && c.unicode() <= 0xF7FF
           && kirimo::decodeCp932(QByteArray(1, char(c.unicode() - 0xF700))) == QString(c);
}

// Whether the raw byte of `raw` makes one character with `next`.
inline bool joins(QChar raw, char next)
{
    QByteArray b(1, char(raw.unicode() - 0xF700));
    b.append(next);
    const QString joined = kirimo::decodeCp932(b);
    return joined.size() == 1 && !isRawChar(joined.at(0));
}

// The input split in two at its first 0xFF byte (the second part empty when
// there is none): two files, or a file and what is done with it.
inline std::pair<QByteArray, QByteArray> split(const QByteArray &in)
{
    const qsizetype at = in.indexOf('\xFF');
    if (at < 0)
        return {in, {}};
    return {in.left(at), in.mid(at + 1)};
}

// A template for a QTemporaryDir: in memory where there is /dev/shm.
inline QString scratchFolder()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/kirimo-fuzz-XXXXXX");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

} // namespace fuzz
