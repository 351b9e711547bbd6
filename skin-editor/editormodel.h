#pragma once
// The skin being edited, without widgets: where the skins live, which package
// is open and its values. Every edit ends with saveSkin(), which rewrites the
// package's set.ini at once; there is nothing to save on exit.

#include "shared/datafolder.h"
#include "shared/skin.h"

#include <QString>

namespace kirimo {

// Text colour and background colour of a skin that nobody has set yet: the
// system's button text and button face (as the colour boxes show them at start).
QString startTextColour();       // "-2147483630"
QString startBackgroundColour(); // "-2147483633"

class EditorModel
{
public:
    // Start values: no skin, every position 0, every name empty, the two
    // system colours in slots 16 and 17.
    EditorModel();

    // The program folder (its help file), and the folder "skin" beside it
    // as the skin root (ends with '/').
    void setProgramFolder(const QString &programFolder);
    QString programFolder() const { return m_programFolder; }
    // Another skin root, such as the user's own in installed use.
    void setSkinRoot(const QString &skinRoot) { m_skinRoot = skinRoot; }
    QString skinRoot() const { return m_skinRoot; }

    // The open skin's folder name with its backslash ("blue\"), or empty
    // before a skin was opened or created.
    QString skinName() const { return m_skinName; }
    void setSkinName(const QString &skinName) { m_skinName = skinName; }
    bool hasSkin() const { return !skinFolderName(m_skinName).isEmpty(); }

    SkinModel &skin() { return m_skin; }
    const SkinModel &skin() const { return m_skin; }

    // skinRoot + the skin's folder, ending with '/'; empty without a skin.
    QString packageFolder() const;
    QString setIniPath() const;
    // A picture of the open package; empty when it may not be looked up (no
    // skin, empty name, a name with a folder part or "..").
    QString picturePath(const QString &fileName) const;

    // Rewrites set.ini of the open skin (76 lines, atomically). Without a skin
    // nothing is written and the result is a success. A failed write leaves
    // the old file whole; the model keeps its values.
    WriteResult saveSkin() const;

    // Reads the package `folderName` (without backslash) into the model, as
    // Kirimo reads it: a missing or bad line leaves its slot, lines past 76 are
    // not read. When its set.ini cannot be read, the model and the skin name
    // stay as they were and the result tells why.
    WriteResult openSkin(const QString &folderName);

private:
    QString m_programFolder;
    QString m_skinRoot;
    QString m_skinName;
    SkinModel m_skin;
};

} // namespace kirimo
