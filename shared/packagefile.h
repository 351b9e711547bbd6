#pragma once
// Files of a skin package come from other people. Only a regular file that
// lies, once every link is resolved, inside the folder its path names is read:
// a link out of the package, a FIFO (which would block the open) or a device
// (which never ends) counts as a file that cannot be read. Readers take no
// more than a cap.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace kirimo {

// set.ini holds 76 short lines; nothing after this many bytes is read.
constexpr qint64 kSetIniMaxBytes = 64 * 1024;
// A picture larger than this on either side cannot be loaded (the window
// takes the background's size).
constexpr int kPictureMaxSide = 4096;
// The largest picture allowed, as an uncompressed 32-bit bitmap, and room for
// its headers.
constexpr qint64 kPictureMaxBytes = qint64(kPictureMaxSide) * kPictureMaxSide * 4 + 64 * 1024;

// Opens `path` for reading under the rules above, without ever waiting for
// the file; false (and `file` closed) when it may not be read.
bool openPackageFile(const QString &path, QFile &file);

// At most `maxBytes` of the file; nullopt when it may not be read.
std::optional<QByteArray> readPackageFile(const QString &path, qint64 maxBytes);

} // namespace kirimo
