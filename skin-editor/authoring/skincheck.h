#pragma once
// The skin check: what is wrong with a skin package, in words a skin author
// understands, each problem tied to the page, element tab and element whose
// side panel mends it. No widgets; the editor shows the list.

#include "shared/skin.h"
#include "skin-editor/authoring/replicaitems.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace kirimo::tailora {

struct SkinProblem {
    enum class Kind {
        NoBackground,    // set.ini names no background picture
        MissingPicture,  // named, not in the package
        UnusablePicture, // in the package (or named with a folder), not a BMP, GIF or JPEG that loads
        Outside,         // wholly outside the background picture
        PartlyOutside,
        Unplaceable,  // position plus offset beyond 32767: Kirimo cannot place it
        ZeroSize,     // a list or text box with a width or height of 0
        Overlap,      // two panel buttons
        BadNumber,    // a number line that was not a number when opened
        MissingLines, // set.ini had fewer than 76 lines when opened
        BadColour,    // a colour line that is not a colour number
    };
    Kind kind;
    int page;
    int tab;
    std::optional<ReplicaItem> item; // the element to select, when it has one in the replica
    int line = 0;                    // the line of set.ini concerned, 0 for none
    QString text;
    bool operator==(const SkinProblem &) const = default;
};

// The pictures of a package as the check reads them, kept while a file's
// size and time stay the same, so checking after every edit reads only what
// changed.
class PictureCatalog
{
public:
    struct Info {
        bool exists = false;
        bool usable = false; // a BMP, GIF or JPEG (or icon, for the tray) that loads
        QByteArray format;   // by content: "bmp", "png", ...; empty when unknown
        QSize size;
    };
    Info info(const QString &path, bool icon = false);

private:
    struct Entry {
        qint64 bytes;
        QDateTime modified;
        bool icon;
        Info info;
    };
    QHash<QString, Entry> m_entries;
};

struct SkinCheckOptions {
    // The model right after the package was opened: an unread slot that the
    // author has changed since is no longer reported.
    const SkinModel *opened = nullptr;
    // Sizes of the controls that size to their text (month number, About
    // text), as the caller's widgets show them; others by kirimoControlSize().
    std::array<std::optional<QSize>, kSkinElements> measured{};
    PictureCatalog *pictures = nullptr;
};

// The size Kirimo gives a control that the skin does not size and that has
// no picture from the skin: fixed sizes, and for labels sized to their text
// about what Kirimo shows. nullopt for the sized lists and the pictures.
std::optional<QSize> kirimoControlSize(SkinElement e);

// `packageFolder` ends with a separator. `read` is what opening the package
// found; a report that was not filled by an opening (opened false) adds no
// reading problems. Problems are given page by page.
QList<SkinProblem> checkSkin(const SkinModel &model, const QString &packageFolder, const SkinReadReport &read,
                             const SkinCheckOptions &options = {});

} // namespace kirimo::tailora
