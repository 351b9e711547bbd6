// Code page 932 read and write-back of any bytes: after the first save the
// bytes are a fixed point, and every character reads back where it stood: a
// valid one unchanged, a raw byte as itself or, only where it would join the
// byte after it, as '?'.

#include "fuzz/fuzzcheck.h"
#include "shared/textfile.h"

using namespace kirimo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = fuzz::bytes(data, size);
    const QString text = decodeCp932(file);
    const QByteArray saved = encodeCp932(text);
    const QString readBack = decodeCp932(saved);
    FUZZ_CHECK(encodeCp932(readBack) == saved);
    FUZZ_CHECK(readBack.size() == text.size());
    qsizetype at = 0; // where character i stands in `saved`
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        FUZZ_CHECK(!c.isSurrogate());
        if (readBack.at(i) != c) {
            // Only a raw lead byte that the next byte would join.
            FUZZ_CHECK(fuzz::isRawChar(c) && readBack.at(i) == QLatin1Char('?'));
            FUZZ_CHECK(at + 1 < saved.size());
            FUZZ_CHECK(fuzz::joins(c, saved.at(at + 1)));
        }
        at += fuzz::isRawChar(c) ? 1 : encodeCp932(QString(c)).size();
    }
    FUZZ_CHECK(at == saved.size());
    return 0;
}
