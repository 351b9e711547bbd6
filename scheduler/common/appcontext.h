#pragma once
// What the main window knows of its installation and settings, shared with the
// subsystems it hosts. Owned by the main window for the whole run.

#include "shared/datafolder.h"
#include "shared/skin.h"

#include <QString>

namespace kirimo {

struct AppContext {
    QString programFolder; // folder of the executable
    QString shippedFolder; // help and program pictures: the program folder, or PREFIX/share/kirimo/
    QString dataFolder;    // ends with '/'
    QString skinRootPath;  // ends with '/'
    QString skinName;      // skin in use, with its backslash ("blue\"), or empty
    SkinModel skin;        // model of the skin in use
    QString soundFile;     // alarm sound, a bare file name in the data folder, or empty

    QString dataFile(const QString &name) const { return dataFolder + name; }
    // Path of a picture of the skin in use; empty when it may not be looked up.
    QString skinPicture(const QString &fileName) const { return skinFilePath(skinRootPath, skinName, fileName); }
};

} // namespace kirimo
