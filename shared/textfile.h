#pragma once
// All of the system's text files: code page 932 as Windows converts it, every
// line ended by CR LF. Bytes that are not valid code page 932 are carried
// through a read and write-back unchanged, so loading and saving a file never
// damages it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kirimo {

// Outcome of a write or delete. `error` is what a user reads: a sentence
// naming the file, then on a second line `reason`, the system's own words.
struct WriteResult {
    bool ok = true;
    QString error;
    QString reason;
    explicit operator bool() const { return ok; }
    // The first line of `error`, for a caller that adds to it.
    QString sentence() const { return error.section(QLatin1Char('\n'), 0, 0); }
};

QString decodeCp932(const QByteArray &bytes);
QByteArray encodeCp932(const QString &text);

// Splits on CR LF and on a lone LF; a last line without a line end still
// counts; a file that ends with a line end has no extra empty line.
QStringList splitLines(const QString &text);

// std::nullopt when the file cannot be opened (missing, unreadable).
std::optional<QStringList> readLines(const QString &path);

// Replaces the file atomically; every line, the last one included, gets CR LF.
// On failure the old file is left whole.
WriteResult writeLines(const QString &path, const QStringList &lines);
// Same, with bytes prepared by the caller.
WriteResult writeBytes(const QString &path, const QByteArray &bytes);
QByteArray encodeLines(const QStringList &lines);

// Deleting a file that does not exist is not an error.
WriteResult removeFile(const QString &path);

} // namespace kirimo
