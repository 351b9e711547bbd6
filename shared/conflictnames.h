#pragma once
// Names of the copies a sync tool (or Kirimo itself) keeps when one file was
// changed in two places: Syncthing's "NAME.sync-conflict-DATE-TIME-ID.dat",
// the "NAME (… conflicted copy …).dat" of Dropbox and Nextcloud, and
// Kirimo's own "NAME (競合 YYYY-MM-DD HHMM).dat". None of them is ever read as
// a data file, and none is ever deleted: they hold the other text.

#include <QDateTime>
#include <QString>

namespace kirimo {

// Whether `fileName` (no folder) is such a copy.
bool isConflictCopyName(const QString &fileName);
// The data file a copy belongs to ("2026年12月.dat"); empty for other names.
QString conflictOriginalName(const QString &fileName);
// Kirimo's own name for the other version of `fileName`, made at `when`;
// `number` above 1 tells apart copies made in the same minute.
QString ownConflictName(const QString &fileName, const QDateTime &when, int number = 1);
// What a data file holds, as the user is told: "2026年12月20日のメモ",
// "2026年12月の予定", "ToDo（未完了）"; the name itself for any other file.
QString describeDataFile(const QString &fileName);

} // namespace kirimo
