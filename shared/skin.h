#pragma once
// Skin packages: one folder per skin under the skin root, holding `set.ini`
// (76 lines, meaning by position) and the pictures it names.

#include "shared/textfile.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kirimo {

constexpr int kSkinXYSlots = 56; // 28 pairs; slot = 2 * pair + member
constexpr int kSkinSSlots = 20;  // slots 0..18 stored, 19 never used
constexpr int kSkinSStored = 19;
constexpr int kSetIniLines = 1 + kSkinXYSlots + kSkinSStored; // 76

// Slots of skinS.
enum SkinText : int {
    MinimisePicture = 0,
    MinimisePressedPicture = 1,
    ClosePicture = 2,
    ClosePressedPicture = 3,
    PanelPictureFirst = 4, // 4 + 2 * panel + selected
    NoticePicture = 14,
    TrayIconPicture = 15,
    TextColour = 16,
    BackgroundColour = 17,
    Author = 18,
};

struct SkinModel {
    QString backPicture;
    std::array<qint16, kSkinXYSlots> skinXY{};
    std::array<QString, kSkinSSlots> skinS{};

    qint16 xy(int pair, int member) const { return skinXY[2 * pair + member]; }
    bool operator==(const SkinModel &) const = default;
};

// Every skin package's own file, beside its pictures.
inline const QString kSetIniFileName = QStringLiteral("set.ini");

// Skin names are held, and stored in the settings file, with one backslash
// appended ("blue\"), as the Windows programs keep them.
QString skinNameWithSeparator(const QString &folderName);
QString skinFolderName(const QString &skinName);                      // without the backslash
QString skinFolder(const QString &skinRoot, const QString &skinName); // ends with '/'

// A picture named in set.ini is outside input (packages are shared between
// people): it is only ever looked up inside its own package folder. A name with
// a folder part, an absolute path, "." or ".." gives an empty path, which
// counts as a picture that cannot be loaded.
QString skinFilePath(const QString &skinRoot, const QString &skinName, const QString &fileName);
bool isBarePictureName(const QString &fileName);

// Reads a skin picture (BMP, GIF, JPEG, ...). The format is taken from the
// name first, so only the one image plugin it needs is loaded; a file whose
// content does not match its name is still read by its content. A null image
// when it cannot be read: also when the package rules refuse the file
// (packagefile.h) or the picture is over the size cap (kPictureMaxSide pixels
// on a side, kPictureMaxBytes), which is known from its header.
// The pictures of one package folder together take at most
// kPackagePictureBudget bytes once decoded, judged from the sizes their
// headers declare before anything is decoded (a tiny file may declare a huge
// picture); a picture that would go beyond it reads as null.
QImage readPicture(const QString &path);
constexpr qint64 kPackagePictureBudget = 64 * 1024 * 1024;

// The sentence telling that a background picture of `size` makes a window
// larger than the screen; empty when it fits (or there is no screen).
QString oversizeBackground(const QString &fileName, QSize size);

// One number line of set.ini: blanks around it ignored, nearest whole number
// with an exact half going to the even neighbour, signed 16-bit range.
std::optional<qint16> parseSkinNumber(const QString &line);
// " 120 ", "-8 ", " 0 ".
QString formatSkinNumber(qint16 value);

// Lines of set.ini (1-based): line 1 the background picture, then the layout
// slots, then the text slots.
constexpr int kBackPictureLine = 1;
constexpr int skinXYLine(int slot) { return 2 + slot; }
constexpr int skinSLine(int slot) { return 2 + kSkinXYSlots + slot; }

// What reading a set.ini found, for telling a skin author what is wrong with
// the file (nothing of it changes what the reader stores).
struct SkinReadReport {
    struct BadLine {
        int line;     // 1-based
        QString text; // as it stood in the file
        bool operator==(const BadLine &) const = default;
    };
    bool opened = false;
    int lines = 0;             // lines of the file that count (at most 76)
    QList<BadLine> badNumbers; // number lines that are not numbers or beyond 16 bits
    bool missing(int line) const { return opened && line > lines && line <= kSetIniLines; }
};

// Reads `path` (a set.ini) into `model`. Slots whose line is missing, not a
// number or out of range keep their value; lines after 76 are not read, nor
// anything after kSetIniMaxBytes. Returns false (and leaves the model
// unchanged) when the file cannot be opened or the package rules refuse it
// (packagefile.h). `report`, when given, is filled with what the reading found.
bool loadSkin(const QString &setIniPath, SkinModel &model, SkinReadReport *report = nullptr);
// The same from the file's lines.
void skinFromLines(const QStringList &lines, SkinModel &model, SkinReadReport *report = nullptr);
// Exactly 76 lines; slot 19 is never written.
WriteResult saveSkin(const QString &setIniPath, const SkinModel &model);
QByteArray skinFileBytes(const SkinModel &model);

// Installed skins, in the order the file system lists them. On Windows a
// package is a folder carrying no attribute but the folder attribute; here the
// same is read as: a directory (not a file, not a symbolic link to a file)
// whose name does not begin with "." (hidden). Read-only and archive have no
// counterpart that people set on purpose, so they do not exclude a folder.
QStringList listSkins(const QString &skinRoot);

// Colour numbers: red + 256 * green + 65536 * blue, or, with bit 31 set (a
// negative number), a system colour whose index is the lowest byte.
std::optional<qint32> parseColourNumber(const QString &text);
QColor colourFromNumber(qint32 number);
qint32 colourNumber(const QColor &colour);
// System colour indexes used by new skins.
constexpr qint32 kSystemButtonFace = qint32(0x8000000F);
constexpr qint32 kSystemButtonText = qint32(0x80000012);
// The colour of a text slot, or nullopt when it is empty or not a number.
std::optional<QColor> skinColour(const QString &slotText);

} // namespace kirimo
