#pragma once
// The skin package on disk as the editor changes it: taking a chosen picture
// into the package, creating a new package, and the checks in front of both.
// No widgets: the window asks, shows and tells; this decides and writes.

#include "shared/skin.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kirimo {

// Picture slots: skinS 0 to 15, and the background picture (line 1).
inline constexpr int kBackPictureSlot = -1;
inline constexpr int kLastPictureSlot = TrayIconPicture;
QString pictureName(const SkinModel &model, int slot);
void setPictureName(SkinModel &model, int slot, const QString &name);
// Every picture slot naming `name`, `except` left out.
QList<int> slotsNaming(const SkinModel &model, const QString &name, int except);

// Two paths lead to one file on disk: the same file through any spelling of
// its path, a symbolic link or a hard link. False when either is missing.
bool isSameFile(const QString &a, const QString &b);
bool haveSameContent(const QString &a, const QString &b);

// A BMP, GIF or JPEG file (judged by its content, whatever its name) that
// decodes into a picture of at most kPictureMaxSide pixels a side.
bool isLoadablePicture(const QString &path);

// Why the picture at `path` cannot be a background (it would make a window
// larger than the screen); empty when it can.
QString backgroundProblem(const QString &path);

// Whether code page 932, the code page of set.ini, can hold every character.
bool isAllowedInCp932(const QString &text);

// A name that set.ini can hold and Kirimo can find again: a bare file name
// that code page 932 can write, and not "set.ini" itself.
bool isStorableName(const QString &name);

// Copies `from` to `to` through a temporary file beside `to` that is renamed
// over it, so a partly written copy never replaces a good file. A symbolic
// link at `to` is replaced itself, never written through.
WriteResult copyFileAtomically(const QString &from, const QString &to);

// What taking the file `source` into picture slot `slot` of the open skin
// needs. `skinName` empty means no skin is open: nothing is copied then.
struct PicturePlan {
    enum Kind {
        Refused, // `message` says why; nothing may change
        Ask,     // `message` is a yes/no question; on yes, go on as Ready
        Ready,
    };
    Kind kind = Refused;
    QString message;
    QString name;        // bare file name for the slot
    QString source;      // the chosen file
    QString destination; // the package's copy; empty when no copy is needed
};
PicturePlan planPicture(const QString &source, const SkinModel &model, int slot, const QString &skinRoot,
                        const QString &skinName);

// Copies when the plan needs it, then stores the name in the slot. A failed
// copy leaves the model as it was and is returned.
WriteResult applyPicture(const PicturePlan &plan, SkinModel &model, int slot);

// Checks a new skin's name, which becomes its folder's name. Empty when the
// name will do, else the message for the user.
QString skinNameProblem(const QString &name);

struct NewSkinRequest {
    QString skinRoot;         // ends with '/'
    QString name;             // folder name, without the backslash
    QString backgroundSource; // the chosen background picture
    SkinModel model;          // the editor's model as it stands
    QString previousFolder;   // the package that model came from, ending with '/'; empty when none
    // Pictures chosen while no skin was open: bare name -> the chosen file.
    QMap<QString, QString> pendingSources;
};

struct NewSkinResult {
    enum Outcome { Created, Refused, Exists, Failed };
    Outcome outcome = Failed;
    QString message;     // for every outcome but Created
    SkinModel model;     // Created: the model written, backPicture set
    QStringList carried; // Created: pictures copied besides the background
    bool ok() const { return outcome == Created; }
};

// Creates the package folder, copies the background picture and every other
// picture the new set.ini names that the previous package (or a pending
// choice) holds, and writes the first set.ini. A folder or file of that name
// is never touched. On a failure nothing of the new package is left behind.
NewSkinResult createSkinPackage(const NewSkinRequest &request);

// A chosen colour as set.ini stores it: red + 256 * green + 65536 * blue.
QString colourText(const QColor &colour);

} // namespace kirimo
