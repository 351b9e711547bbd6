#pragma once
// All of the system's text files: code page 932 as Windows converts it, every
// line ended by CR LF. Bytes that are not valid code page 932 are carried
// through a read and write-back, so loading and saving a file never damages
// its text. What a load and save keeps, for every byte string:
// - Valid text is written as Windows writes it: a character with two codes
//   (NEC row 13 and the IBM rows) gets the code Windows writes.
// - A byte that is not valid code page 932 reads as one private character
//   (U+F700 + the byte: 0x81 reads as U+F781) and is written back as that
//   byte. (Such a character for a byte that is a character of its own, a
//   half-width katakana, is not in the code page: it is written as '?'.)
// - Except where it would join the next byte: a raw lead byte followed by a
//   byte that makes a character with it (a typed "A" after a lone 0x81, or a
//   neighbour that Windows writes with another code) is written as '?', the
//   code page's default character. The neighbour is never changed, so typed
//   text reads back exactly, and after the first save a load and save changes
//   nothing (the bytes are a fixed point).
// Encode whole texts: a raw lead byte at the end of a text stays as it is, so
// separate encoded texts by a line end (which never joins) or join the texts
// before encoding them.

#include "shared/safefile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kirimo {

// Outcome of a change to a data file's model. `changed` is false when there
// was nothing to change (and nothing was written). `failed` holds each write
// that failed for this change, in the order tried: the model keeps what it
// could not write and writes it again at its next change, and the caller
// tells the user.
struct [[nodiscard]] ChangeResult {
    bool changed = false;
    QList<WriteResult> failed;
    explicit operator bool() const { return changed; }
};

QString decodeCp932(const QByteArray &bytes);
QByteArray encodeCp932(const QString &text);

// Splits on CR LF and on a lone LF; a last line without a line end still
// counts; a file that ends with a line end has no extra empty line.
QStringList splitLines(const QString &text);

// The lines of a file's bytes, as readLines gives them.
QStringList linesFromBytes(const QByteArray &bytes);
// The same, except that a line of more than `longBytes` bytes is not
// decoded: its entry is empty and `raw` (one entry a line, empty for a
// decoded one) holds its bytes, which decodeCp932 turns into the line. The
// bytes are not copied: they stay `bytes`', which must outlive them.
QStringList linesFromBytes(const QByteArray &bytes, qsizetype longBytes, QList<QByteArray> &raw);
// A data file read under the rules of safefile.h: `lines` are empty unless
// the status is Read.
struct LinesRead {
    FileRead::Status status = FileRead::Status::Missing;
    QStringList lines;
    QString error;     // Refused: what the user is told (see FileRead)
    bool whole = true; // false: the lines of the file's first `headBytes`
    bool refused() const { return status == FileRead::Status::Refused; }
};
LinesRead readDataLines(const QString &path, qint64 maxBytes, qint64 headBytes = -1);
// The lines, or std::nullopt when the file is missing or refused (capped as
// a list).
std::optional<QStringList> readLines(const QString &path);

// Replaces the file atomically (replaceFile); every line, the last one
// included, gets CR LF. On failure the old file is left whole.
WriteResult writeLines(const QString &path, const QStringList &lines);
// Same, with bytes prepared by the caller.
WriteResult writeBytes(const QString &path, const QByteArray &bytes);
QByteArray encodeLines(const QStringList &lines);

} // namespace kirimo
