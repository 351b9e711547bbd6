#include "shared/textfile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace kirimo {

namespace {

// Bytes that are not valid code page 932 are carried as these private code
// points (never produced by the code page itself), one per byte.
constexpr char16_t kRawByteBase = 0xF700;
constexpr bool isRawByteChar(char16_t c) { return c >= 0xF780 && c <= 0xF7FF; }

// Conversion tables, made from ICU's windows-31j converter as they are first
// needed: the single bytes at once, each lead byte's row of double-byte codes
// on its first use. Bytes below 0x80 are taken as ASCII, as Windows does (ICU
// swaps 0x1A, 0x1C and 0x7F).
struct Cp932Tables {
    std::once_flag encodeOnce;
    std::array<std::atomic<bool>, 256> blockReady{};
    std::array<std::atomic<bool>, 256> rowReady{};
    std::mutex rowMutex;
    std::array<char16_t, 256> single{};                 // 0 = not a single-byte character
    std::array<bool, 256> lead{};                       // may begin a double-byte character
    std::array<char16_t, 65536> pair{};                 // lead << 8 | trail -> char, 0 = invalid
    std::unique_ptr<std::array<quint16, 65536>> encode; // char -> bytes (one byte: 0x01XX flag), 0 = none
};

constexpr quint16 kOneByteFlag = 0x0100; // no double-byte code has a lead byte 0x01

// Decodes candidates that each follow a line feed, which never occurs inside a
// character, so a decoding failure cannot spill into the next one; `take` gets
// each candidate's index and text.
template<typename Take>
void decodeCandidates(const QByteArray &in, Take take)
{
    QStringDecoder dec("windows-31j", QStringDecoder::Flag::Stateless);
    const QString out = dec.decode(in);
    int index = -1;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= out.size(); ++i) {
        if (i < out.size() && out.at(i) != QChar(u'\n'))
            continue;
        if (index >= 0)
            take(index, QStringView(out).mid(from, i - from));
        ++index;
        from = i + 1;
    }
}

// ICU marks what it cannot convert with U+FFFD or with SUB (U+001A); a real
// 0x1A byte is ASCII and never comes here.
bool isDecoded(QStringView c)
{
    return c.size() == 1 && c.at(0) != QChar::ReplacementCharacter && c.at(0) != QChar(u'\x1A');
}

Cp932Tables &tables()
{
    static Cp932Tables t;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int b = 0; b < 0x80; ++b)
            t.single[b] = char16_t(b);
        QByteArray singles;
        for (int b = 0x80; b < 0x100; ++b) {
            singles.append('\n');
            singles.append(char(b));
        }
        decodeCandidates(singles, [](int i, QStringView c) {
            if (isDecoded(c))
                t.single[0x80 + i] = c.at(0).unicode();
        });
        for (int b = 0x81; b <= 0xFC; ++b)
            t.lead[b] = t.single[b] == 0;
    });
    return t;
}

void fillRow(Cp932Tables &t, int lead)
{
    QByteArray pairs;
    pairs.reserve(3 * 0xC0);
    for (int tr = 0x40; tr < 0x100; ++tr) {
        pairs.append('\n');
        pairs.append(char(lead));
        pairs.append(char(tr));
    }
    decodeCandidates(pairs, [&t, lead](int i, QStringView c) {
        if (isDecoded(c))
            t.pair[(lead << 8) | (0x40 + i)] = c.at(0).unicode();
    });
}

inline char16_t decodePair(Cp932Tables &t, quint8 lead, quint8 trail)
{
    // A plain flag on the hot path; std::call_once costs more than the lookup.
    if (!t.rowReady[lead].load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(t.rowMutex);
        if (!t.rowReady[lead].load(std::memory_order_relaxed)) {
            fillRow(t, lead);
            t.rowReady[lead].store(true, std::memory_order_release);
        }
    }
    return t.pair[(lead << 8) | trail];
}

// The encoder's table is filled one block of 256 characters at a time, when a
// character of that block is first written, so no write pays for all of it.
void fillEncodeBlock(Cp932Tables &t, int block)
{
    QString chars;
    chars.reserve(512);
    for (int c = block << 8; c < (block + 1) << 8; ++c) {
        chars.append(QChar(u'\n'));
        // ASCII never comes here (and a line feed would break the split).
        chars.append(c < 0x80 ? QChar(u'A') : QChar(char16_t(c)));
    }
    QStringEncoder enc("windows-31j", QStringEncoder::Flag::Stateless);
    const QByteArray bytes = enc.encode(chars);
    const QList<QByteArray> parts = bytes.split('\n');
    for (int i = 0; i < 256; ++i) {
        const int c = (block << 8) | i;
        const QByteArray &e = parts.value(i + 1);
        quint16 code = 0;
        // ICU's substitutes are '?', SUB and the unassigned code 0xFCFC.
        if (e.size() == 1 && e.at(0) != '?' && e.at(0) != '\x1A')
            code = kOneByteFlag | quint8(e.at(0));
        else if (e.size() == 2 && e != QByteArrayLiteral("\xFC\xFC"))
            code = quint16(quint8(e.at(0)) << 8 | quint8(e.at(1)));
        (*t.encode)[c] = code;
    }
}

Cp932Tables &encodeTables()
{
    Cp932Tables &t = tables();
    std::call_once(t.encodeOnce, [&t] {
        t.encode = std::make_unique<std::array<quint16, 65536>>();
        t.encode->fill(0);
    });
    return t;
}

quint16 encodeChar(Cp932Tables &t, char16_t c)
{
    const int block = c >> 8;
    if (!t.blockReady[block].load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(t.rowMutex);
        if (!t.blockReady[block].load(std::memory_order_relaxed)) {
            fillEncodeBlock(t, block);
            t.blockReady[block].store(true, std::memory_order_release);
        }
    }
    return (*t.encode)[c];
}

} // namespace

namespace {

QString decodeCp932(const quint8 *p, qsizetype n)
{
    // Plain ASCII, the bulk of many files, converts in one vectorised pass.
    qsizetype ascii = 0;
    while (ascii < n && p[ascii] < 0x80)
        ++ascii;
    if (ascii == n)
        return QString::fromLatin1(reinterpret_cast<const char *>(p), n);
    Cp932Tables &t = tables();
    QString out(n, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    char16_t *const start = o;
    for (qsizetype i = 0; i < ascii; ++i)
        *o++ = p[i];
    for (qsizetype i = ascii; i < n;) {
        const quint8 b = p[i];
        if (b < 0x80) {
            *o++ = b;
            ++i;
        } else if (t.single[b]) {
            *o++ = t.single[b];
            ++i;
        } else if (char16_t c = (t.lead[b] && i + 1 < n) ? decodePair(t, b, p[i + 1]) : 0) {
            *o++ = c;
            i += 2;
        } else {
            *o++ = char16_t(kRawByteBase + b);
            ++i;
        }
    }
    out.truncate(o - start);
    return out;
}

} // namespace

QString decodeCp932(const QByteArray &bytes)
{
    return decodeCp932(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
}

QByteArray encodeCp932(const QString &text)
{
    Cp932Tables &t = encodeTables();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *o = out.data();
    char *const start = o;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    // Raw lead bytes, by output position: whether each may stay depends on the
    // byte written after it, so they are settled once everything is written.
    QVarLengthArray<qsizetype, 8> rawLeads;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *o++ = char(c);
        } else if (isRawByteChar(c) && !t.single[c - kRawByteBase]) {
            // (The decoder never gives the half-width katakana bytes as raw
            // ones; such a character is not in the code page: '?'.)
            const quint8 b = quint8(c - kRawByteBase);
            if (t.lead[b])
                rawLeads.append(o - start);
            *o++ = char(b);
        } else if (const quint16 code = QChar::isSurrogate(c) ? 0 : encodeChar(t, c)) {
            if (code & 0xFF00 && (code & 0xFF00) != kOneByteFlag)
                *o++ = char(code >> 8);
            *o++ = char(code & 0xFF);
        } else {
            // Not in the code page: Windows writes its default character. A
            // surrogate pair is one character.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                ++i;
            *o++ = '?';
        }
    }
    out.truncate(o - start);
    // A raw lead byte that would join the byte after it into a character
    // becomes '?'. From the last to the first, so that each one is tested
    // against the byte that is finally written after it (which may itself
    // have become '?').
    auto *bytes = reinterpret_cast<quint8 *>(out.data());
    for (qsizetype k = rawLeads.size() - 1; k >= 0; --k) {
        const qsizetype at = rawLeads[k];
        if (at + 1 < out.size() && decodePair(t, bytes[at], bytes[at + 1]))
            bytes[at] = '?';
    }
    return out;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype from = 0;
    const qsizetype n = text.size();
    while (from < n) {
        qsizetype lf = text.indexOf(QChar(u'\n'), from);
        if (lf < 0) {
            lines.append(text.mid(from));
            break;
        }
        qsizetype end = lf;
        if (end > from && text.at(end - 1) == QChar(u'\r'))
            --end;
        lines.append(text.mid(from, end - from));
        from = lf + 1;
    }
    return lines;
}

namespace {

// Line by line, as splitLines(decodeCp932(bytes)) would give them: a line
// feed (or a CR before it) is never part of a character, so each line
// decodes alone, and no copy of the whole text is made.
template<typename Take>
void forEachLine(const QByteArray &bytes, Take take)
{
    const auto *p = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype from = 0;
    while (from < n) {
        const void *lf = std::memchr(p + from, '\n', size_t(n - from));
        const qsizetype at = lf ? static_cast<const quint8 *>(lf) - p : n;
        qsizetype end = at;
        if (lf && end > from && p[end - 1] == '\r')
            --end;
        take(p + from, end - from);
        from = at + 1;
    }
}

} // namespace

QStringList linesFromBytes(const QByteArray &bytes, qsizetype longBytes, QList<QByteArray> &raw)
{
    QStringList lines;
    raw.clear();
    forEachLine(bytes, [&](const quint8 *p, qsizetype n) {
        const bool undecoded = n > longBytes;
        lines.append(undecoded ? QString() : decodeCp932(p, n));
        raw.append(undecoded ? QByteArray::fromRawData(reinterpret_cast<const char *>(p), n) : QByteArray());
    });
    return lines;
}

QStringList linesFromBytes(const QByteArray &bytes)
{
    QStringList lines;
    forEachLine(bytes, [&lines](const quint8 *p, qsizetype n) { lines.append(decodeCp932(p, n)); });
    return lines;
}

LinesRead readDataLines(const QString &path, qint64 maxBytes, qint64 headBytes)
{
    FileRead f = readDataFile(path, maxBytes, headBytes);
    LinesRead r{f.status, {}, std::move(f.error), f.whole};
    if (f.status == FileRead::Status::Read)
        r.lines = linesFromBytes(f.bytes);
    return r;
}

std::optional<QStringList> readLines(const QString &path)
{
    LinesRead r = readDataLines(path, kListFileMaxBytes);
    if (r.status != FileRead::Status::Read)
        return std::nullopt;
    return std::move(r.lines);
}

QByteArray encodeLines(const QStringList &lines)
{
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 1;
    QString joined;
    joined.reserve(total + lines.size());
    for (const QString &l : lines) {
        joined.append(l);
        joined.append(QLatin1String("\r\n"));
    }
    return encodeCp932(joined);
}

WriteResult writeBytes(const QString &path, const QByteArray &bytes) { return replaceFile(path, bytes); }

WriteResult writeLines(const QString &path, const QStringList &lines) { return writeBytes(path, encodeLines(lines)); }

} // namespace kirimo
