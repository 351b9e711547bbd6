// Text typed into a file's text: the first part of the input is the file
// (decoded, so it brings its raw bytes), the second the typed text as UTF-16,
// put in at the place the first byte picks. Every typed character reads back
// as itself (or as the code page writes it: '?' where it has no code), no
// neighbour changes, and the written bytes are a fixed point.

#include "fuzz/fuzzcheck.h"
#include "shared/textfile.h"

using namespace kirimo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto [filePart, typedPart] = fuzz::split(fuzz::bytes(data + 1, size - 1));
    const QString file = decodeCp932(filePart);
    QString typed;
    for (qsizetype i = 0; i + 1 < typedPart.size(); i += 2)
        typed.append(QChar(char16_t(quint8(typedPart.at(i)) | quint8(typedPart.at(i + 1)) << 8)));
    const qsizetype place = data[0] % (file.size() + 1);
    const QString text = file.left(place) + typed + file.mid(place);

    const QByteArray saved = encodeCp932(text);
    const QString readBack = decodeCp932(saved);
    FUZZ_CHECK(encodeCp932(readBack) == saved);
    qsizetype k = 0;  // in readBack
    qsizetype at = 0; // in saved
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString unit = text.mid(i, n);
        i += n - 1;
        FUZZ_CHECK(k < readBack.size());
        if (fuzz::isRawChar(unit.at(0))) {
            if (readBack.at(k) != unit.at(0)) {
                FUZZ_CHECK(readBack.at(k) == QLatin1Char('?'));
                FUZZ_CHECK(at + 1 < saved.size());
                FUZZ_CHECK(fuzz::joins(unit.at(0), saved.at(at + 1)));
            }
            ++k;
            ++at;
            continue;
        }
        const QByteArray alone = encodeCp932(unit);
        const QString expected = decodeCp932(alone);
        FUZZ_CHECK(expected.size() == 1);
        FUZZ_CHECK(readBack.at(k) == expected.at(0));
        // A character the code page holds reads back as itself (ICU writes
        // the private U+F86F with the code of U+2116).
        FUZZ_CHECK(alone == "?" || expected == unit || unit == QChar(0xF86F));
        ++k;
        at += alone.size();
    }
    FUZZ_CHECK(k == readBack.size());
    FUZZ_CHECK(at == saved.size());
    return 0;
}
