#pragma once
// A data folder of the user's choosing (one a sync tool keeps, say) in place
// of the installation's own. The choice is remembered outside the data
// folder, whose Yomelo.ini keeps the five lines of the Windows program: in
// the user's configuration folder, one line per installation, "FROM<TAB>TO",
// FROM being the data folder the installation would use by itself.

#include "shared/datafolder.h"
#include "shared/textfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kirimo {

// $XDG_CONFIG_HOME/kirimo/data-folders (~/.config/kirimo/data-folders).
QString dataPlaceRecordPath();
// The folder chosen for an installation whose own data folder is
// `ownFolder` (ending with '/'), or empty.
QString chosenDataFolder(const QString &ownFolder);
// Records `chosen` for `ownFolder`; choosing `ownFolder` itself removes the record.
WriteResult rememberDataFolder(const QString &ownFolder, const QString &chosen);
// Start-up: the chosen folder in place of the installation's own, if any.
void useChosenDataFolder(DataFolders &folders);

struct DataCopy {
    bool ok = false;
    QString error;          // what the user is told when not ok
    QStringList copied;     // file names copied in
    QStringList keptBeside; // our version of a file the new folder already held differently
};

// Copies the files of `from` into `to` (both ending with '/'), each checked
// byte for byte once written. A file that is in `to` already is never
// replaced: with the same bytes nothing is done; with other bytes ours is put
// beside it under a conflict copy's name (`when`). On any failure the files
// this call made are removed again, and `to` holds what it held before.
DataCopy copyDataFolder(const QString &from, const QString &to, const QDateTime &when);

} // namespace kirimo
