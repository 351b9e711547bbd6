#pragma once
// The set-up both programs share once their application object exists.

#include "shared/datafolder.h"

class QIcon;
class QString;

namespace kirimo {

// The heap's rules, set first thing in main (before any thread starts).
// `largeFiles`: for a program that reads files of many MiB whole (Kirimo's
// data files), which then never stay in the heap once freed.
void setUpMemory(bool largeFiles = false);

// What both programs set once the application object exists: name, desktop
// file name (tray hosts and docks find the icon and menu entry by it), icon,
// Qt's own texts in the user's language, and the substitute font at 9 pt for everything (the layouts are made for it;
// one family keeps a single font file loaded). Qt's image pool gets one
// thread: a few skin pictures need no more, and each costs memory for good.
void setUpApplication(const QString &name, const QString &desktopFileName, const QIcon &icon);

// The data folder and skin root for the programs in `programFolder` (beside
// them, or the user's own when installed), made and seeded, without the
// hidden folder of a skin whose building was cut short by a kill.
DataFolders prepareProgramFolders(const QString &programFolder);

} // namespace kirimo
