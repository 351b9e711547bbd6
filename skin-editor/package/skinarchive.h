#pragma once
// A skin package as one .zip file, to share it: export writes set.ini and the
// pictures it names; import unpacks such a file into a new package. An
// archive comes from someone else, so import takes only plain files with bare
// names (no folder part, "..", absolute path or link), no more of them and no
// larger than a package holds, and writes nothing outside the new package:
// it unpacks into a hidden folder of the skin root that becomes the package
// only once everything was read and its set.ini reads.

#include "shared/textfile.h"

#include <QString>

namespace kirimo {

// Most files an imported package may hold (set.ini, 17 pictures, and some
// room for files a skin names twice or not at all).
constexpr int kArchiveMaxEntries = 64;
// Most bytes all its files may hold together.
constexpr qint64 kArchiveMaxTotalBytes = 256 * 1024 * 1024;

// Writes package `folderName` of `skinRoot` to `zipPath` (replacing it whole).
WriteResult exportSkinArchive(const QString &skinRoot, const QString &folderName, const QString &zipPath);

// Unpacks `zipPath` into the new package `folderName` of `skinRoot`. Refused
// (with the reason) when the name may not be a skin's, the package exists,
// or an entry breaks the rules above; then nothing is left behind.
WriteResult importSkinArchive(const QString &zipPath, const QString &skinRoot, const QString &folderName);

} // namespace kirimo
