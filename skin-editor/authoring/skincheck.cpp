/*
 * Turns a skin model, its folder and the report of its opening into a list of problems with
 * Japanese messages. One short-lived checker goes through the steps in a fixed order: the pictures
 * are read before anything is judged by position, because the background's size and the sizes of
 * the pictures found there feed the placement and overlap steps. Sizes of other elements come from
 * the skin's own numbers, the caller's measurements or a fixed table. The picture cache may belong
 * to the caller, so that it outlives one check and unchanged files are not decoded again.
 */
#include "skin-editor/authoring/skincheck.h"

#include "skin-editor/authoring/edithistory.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <algorithm>

namespace kirimo::tailora {

// An earlier answer is reused while the size, the time and the icon flag all match. There is one
// entry per path, so asking for the same file first as a picture and then as an icon reads it
// again and replaces the entry.
PictureCatalog::Info PictureCatalog::info(const QString &path, bool icon)
{
    const QFileInfo file(path);
    // A folder counts as missing too. The entry goes with the file, so a file that comes back
    // later is read afresh.
    if (!file.isFile()) {
        m_entries.remove(path);
        return {};
    }
    const qint64 bytes = file.size();
    const QDateTime modified = file.lastModified();
    const auto it = m_entries.constFind(path);
    if (it != m_entries.constEnd() && it->bytes == bytes && it->modified == modified && it->icon == icon)
        return it->info;

    Info info;
    info.exists = true;
    // The format comes from the content, not the suffix: a PNG renamed to .bmp still gives "png"
    // and ends up as not usable.
    info.format = QImageReader::imageFormat(path);
    static const QList<QByteArray> kFormats = {"bmp", "gif", "jpeg"};
    const bool known = kFormats.contains(info.format) || (icon && info.format == "ico");
    // Other kinds are not decoded. They keep usable false and an invalid size, but their format
    // stays for the message.
    if (known) {
        // Read as Kirimo reads it, so "usable" means it shows there.
        const QImage image = readPicture(path);
        info.usable = !image.isNull();
        info.size = image.size();
    }
    // Failures are kept as well, so a broken picture is not decoded on each check until its file
    // changes.
    m_entries.insert(path, {bytes, modified, icon, info});
    return info;
}

// In the check this is the last resort, asked for elements with no size pair, no picture slot and
// no measured size. An element that gets nullopt here is left out of its item's bounds.
std::optional<QSize> kirimoControlSize(SkinElement e)
{
    using E = SkinElement;
    switch (e) {
    case E::MonthNumber:
        return QSize(52, 48); // "12" at 36 points
    case E::Year:
        return QSize(57, 17);
    case E::MonthUpDown:
        return QSize(41, 20);
    case E::Clock:
        return QSize(89, 41);
    case E::SettingsCaption:
        return QSize(185, 201);
    case E::SoundCombo:
    case E::SkinCombo:
        return QSize(97, 20);
    case E::Check0:
    case E::Check1:
    case E::Check2:
        return QSize(13, 13);
    case E::AboutIcon:
        return QSize(32, 32);
    case E::AboutText:
        return QSize(150, 104); // eight lines
    default:
        return std::nullopt;
    }
}

namespace {

using Kind = SkinProblem::Kind;

QString quoted(const QString &s) { return QStringLiteral("「") + s + QStringLiteral("」"); }

QString lineTitle(const LinePlace &p)
{
    QString t = placeTitle(p.page, p.tab, p.caption);
    if (!p.field.isEmpty())
        t += QStringLiteral("（") + p.field + QStringLiteral("）");
    return t;
}

// Serves a single run: problems pile up in a list that is not cleared. It holds references to the
// model, the report and the options, so these must outlive it.
class Checker
{
public:
    Checker(const SkinModel &model, const QString &folder, const SkinReadReport &read, const SkinCheckOptions &options)
        : m(model)
        , folder(folder)
        , read(read)
        , opt(options)
    {
        // Without a catalogue from the caller a private one is used. It is gone after the run, so
        // the next check reads the pictures anew.
        if (!opt.pictures)
            pictures = &ownPictures;
        else
            pictures = opt.pictures;
    }

    QList<SkinProblem> run()
    {
        readingProblems();
        pictureProblems();
        // Placement is judged against the background's size, so it is skipped when no background
        // could be loaded. Overlaps and colours need no background and are checked all the same.
        if (background)
            placeProblems();
        panelOverlaps();
        colourProblems();
        // The sort must be stable: within one page and tab the problems keep the order of the
        // steps above, reading problems first and colours last.
        std::stable_sort(problems.begin(), problems.end(), [](const SkinProblem &a, const SkinProblem &b) {
            return std::pair(a.page, a.tab) < std::pair(b.page, b.tab);
        });
        return problems;
    }

private:
    void add(Kind kind, const LinePlace &place, int line, const QString &text)
    {
        problems.append({kind, place.page, place.tab, place.item, line, text});
    }
    void addForItem(Kind kind, ReplicaItem item, const QString &text)
    {
        const ReplicaItemInfo &info = replicaItem(item);
        problems.append({kind, info.page, info.tab, item, 0, text});
    }

    // A slot that opening could not read still holds what it got then.
    bool stillUnread(int line) const { return !opt.opened || slotValue(m, line) == slotValue(*opt.opened, line); }

    // Repeats what opening found, as long as the slot still holds its value from then. The
    // comparison is by value, so a slot that is changed and then set back is reported again.
    void readingProblems()
    {
        if (!read.opened)
            return;
        for (const SkinReadReport::BadLine &bad : read.badNumbers) {
            if (!stillUnread(bad.line))
                continue;
            const LinePlace place = linePlace(bad.line);
            const QString t = bad.text.trimmed();
            bool isNumber = false;
            // The line is already known to be bad; this merely picks the wording. "40000" parses,
            // so it is called out of range, while "abc" is called not a number.
            QLocale::c().toDouble(t, &isNumber);
            const QString what = t.isEmpty() ? QStringLiteral("空です")
                                 : isNumber  ? QStringLiteral(" -32768 から 32767 の範囲を外れています")
                                             : QStringLiteral("数字ではありません");
            add(Kind::BadNumber, place, bad.line,
                QStringLiteral("set.ini の %1 行目%2は%3。%4は %5 のままです。")
                    .arg(bad.line)
                    .arg(t.isEmpty() ? QString() : quoted(bad.text))
                    .arg(what, lineTitle(place), slotValue(m, bad.line)));
        }
        if (read.lines >= kSetIniLines)
            return;
        // Gives at most one problem for the whole missing tail, placed at the first missing line
        // that is unchanged since opening. With 70 lines read the search starts at 71; if that
        // slot was filled since and 72 was not, the problem is placed at 72.
        for (int line = read.lines + 1; line <= kSetIniLines; ++line) {
            if (!stillUnread(line))
                continue;
            const QString first =
                read.lines == 0
                    ? QStringLiteral("開いたとき set.ini は空でした（76 行あるはずです）。")
                    : QStringLiteral("開いたとき set.ini は %1 行しかありませんでした（76 行あるはずです）。")
                          .arg(read.lines);
            add(Kind::MissingLines, linePlace(line), line,
                first + QStringLiteral("%1 行目から後の値は 0 か空のままです。").arg(read.lines + 1));
            return;
        }
    }

    // The picture of one line, checked; its size when Kirimo can show it.
    std::optional<QSize> picture(int line, bool icon = false)
    {
        // An empty name is no problem here and gives no size; the caller reports a missing
        // background name itself.
        const QString name = slotValue(m, line);
        if (name.isEmpty())
            return std::nullopt;
        const LinePlace place = linePlace(line);
        const QString title = lineTitle(place);
        // Tested before the lookup, so the catalogue is not asked for a path that leads out of the
        // package folder.
        if (!isBarePictureName(name)) {
            add(Kind::UnusablePicture, place, line,
                QStringLiteral(
                    "%1の画像名%"
                    "2にはフォルダが含まれています。画像はスキンのフォルダに置き、ファイル名だけにしてください。")
                    .arg(title, quoted(name)));
            return std::nullopt;
        }
        // Plain joining of the two strings, which is why the folder has to end with a separator.
        const PictureCatalog::Info info = pictures->info(folder + name, icon);
        if (!info.exists) {
            QString text = QStringLiteral("%1の画像%2がスキンのフォルダにありません。").arg(title, quoted(name));
            // Helps where the file system tells upper and lower case apart; elsewhere the lookup
            // above has found the file already.
            const QString other = sameNameOtherCase(name);
            if (!other.isEmpty())
                text += QStringLiteral("%1ならあります（大文字と小文字が違います）。").arg(quoted(other));
            add(Kind::MissingPicture, place, line, text);
            return std::nullopt;
        }
        if (!info.usable) {
            const QString kinds = icon ? QStringLiteral("BMP、GIF、JPEG、アイコン") : QStringLiteral("BMP、GIF、JPEG");
            // An unknown format, or a readable kind that would not load, is called broken: a
            // "jpeg" that fails to decode lands here. A format outside the list, such as "png", is
            // named together with the kinds that can be read.
            const QString what = info.format.isEmpty() || kinds.contains(QString::fromLatin1(info.format).toUpper())
                                     ? QStringLiteral("壊れているか画像ではないので読めません")
                                     : QStringLiteral("%1 の画像です。Kirimo が読めるのは %2 です")
                                           .arg(QString::fromLatin1(info.format).toUpper(), kinds);
            add(Kind::UnusablePicture, place, line, QStringLiteral("%1の画像%2は%3。").arg(title, quoted(name), what));
            return std::nullopt;
        }
        return info.size;
    }

    QString sameNameOtherCase(const QString &name) const
    {
        const QStringList entries = QDir(folder).entryList(QDir::Files);
        for (const QString &e : entries) {
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return e;
        }
        return {};
    }

    // Fills the background's size and the table of picture sizes that the later steps read, so it
    // has to run before them.
    void pictureProblems()
    {
        if (m.backPicture.isEmpty()) {
            add(Kind::NoBackground, linePlace(kBackPictureLine), kBackPictureLine,
                QStringLiteral("背景画像が決まっていません（%1）。").arg(lineTitle(linePlace(kBackPictureLine))));
        } else {
            background = picture(kBackPictureLine);
        }
        // Slots 0 up to the tray icon are all taken as pictures, and the tray icon alone may also
        // be an icon file.
        for (int s = 0; s <= TrayIconPicture; ++s)
            pictureSizes[s] = picture(skinSLine(s), s == TrayIconPicture);
    }

    // The first source that applies decides. An element with a picture slot whose picture did not
    // load gets no size; it does not fall back to a measured or fixed one.
    std::optional<QSize> elementSize(SkinElement e) const
    {
        const SkinPlace &place = skinPlace(e);
        if (place.sizePair >= 0)
            return skinSize(m, e);
        if (place.picture >= 0) {
            // The larger width and the larger height are taken separately: 20 × 18 normal and 22 ×
            // 16 pressed give 22 × 18. If just one of the two loaded, its size counts.
            std::optional<QSize> size = pictureSizes[place.picture];
            // A pressed picture shows in the same place.
            if (place.pressedPicture >= 0 && pictureSizes[place.pressedPicture])
                size =
                    size ? size->expandedTo(*pictureSizes[place.pressedPicture]) : pictureSizes[place.pressedPicture];
            return size;
        }
        if (const auto measured = opt.measured[std::size_t(e)])
            return measured;
        return kirimoControlSize(e);
    }

    // The bounds of the item's controls, a zero-sized one included.
    std::optional<QRect> itemRect(ReplicaItem item, bool *unplaceable) const
    {
        std::optional<QRect> bounds;
        for (SkinElement e : replicaItem(item).elements) {
            const auto size = elementSize(e);
            if (!size)
                continue;
            const auto at = skinPosition(m, e);
            // A control that cannot be placed sets the flag but does not end the loop. The bounds
            // of the remaining controls are still returned, so one item can be reported both as
            // unplaceable and as outside.
            if (!at) {
                *unplaceable = true;
                continue;
            }
            if (!bounds) {
                bounds = QRect(*at, *size);
                continue;
            }
            // Worked out by hand because QRect::united() passes over a null rectangle, and a 0 × 0
            // control would be lost. A 20 × 20 control at 10,10 and a 0 × 0 one at 50,5 give left
            // 10, top 5, width 40, height 25.
            const int left = std::min(bounds->x(), at->x()), top = std::min(bounds->y(), at->y());
            const int right = std::max(bounds->x() + bounds->width(), at->x() + size->width());
            const int bottom = std::max(bounds->y() + bounds->height(), at->y() + size->height());
            bounds = QRect(left, top, right - left, bottom - top);
        }
        return bounds;
    }

    void placeProblems()
    {
        const QRect back(QPoint(0, 0), *background);
        for (const ReplicaItemInfo &info : replicaItems()) {
            if (itemHasSize(info.item)) {
                const int pair = itemSizePair(info.item);
                const int w = m.xy(pair, 0), h = m.xy(pair, 1);
                if (w <= 0 || h <= 0) {
                    const QString which = w <= 0 && h <= 0 ? QStringLiteral("幅と高さ")
                                          : w <= 0         ? QStringLiteral("幅")
                                                           : QStringLiteral("高さ");
                    addForItem(
                        Kind::ZeroSize, info.item,
                        QStringLiteral("%1の%2が 0 です。Kirimo では見えません。").arg(itemTitle(info.item), which));
                }
            }
            bool unplaceable = false;
            const auto r = itemRect(info.item, &unplaceable);
            if (unplaceable) {
                addForItem(
                    Kind::Unplaceable, info.item,
                    QStringLiteral("%1の位置が大きすぎて、Kirimo では置けません（足した値が 32767 を超えます）。")
                        .arg(itemTitle(info.item)));
            }
            if (!r)
                continue;
            const QString where = QStringLiteral("（左 %1、上 %2、幅 %3、高さ %4。背景は %5 × %6）")
                                      .arg(r->x())
                                      .arg(r->y())
                                      .arg(r->width())
                                      .arg(r->height())
                                      .arg(back.width())
                                      .arg(back.height());
            // Uses x + width, since QRect::right() is one less. An item at x 60 with width 40 just
            // fits a background 100 wide.
            const bool inside = r->left() >= 0 && r->top() >= 0 && r->x() + r->width() <= back.width()
                                && r->y() + r->height() <= back.height();
            if (inside)
                continue;
            // Tells partly outside from wholly outside. With a background 100 wide, an item at x
            // 99 still touches it and one at x 100 does not.
            const bool touches =
                r->x() < back.width() && r->y() < back.height() && r->x() + r->width() > 0 && r->y() + r->height() > 0;
            if (touches)
                addForItem(
                    Kind::PartlyOutside, info.item,
                    QStringLiteral("%1の一部が背景画像の外にはみ出しています%2。").arg(itemTitle(info.item), where));
            else
                addForItem(Kind::Outside, info.item,
                           QStringLiteral("%1が背景画像の外にあります%2。").arg(itemTitle(info.item), where));
        }
    }

    // Gives nullopt when the picture did not load or its position cannot be placed;
    // panelOverlaps() then skips that combination.
    std::optional<QRect> pictureRect(int panel, int selected) const
    {
        const SkinElement e = panelButtonElement(panel, selected);
        const auto size = pictureSizes[skinPlace(e).picture];
        const auto at = skinPosition(m, e);
        if (!size || !at)
            return std::nullopt;
        return QRect(*at, *size);
    }

    void panelOverlaps()
    {
        // Every normal picture shows at once, and the selected picture of the
        // showing panel with them; two selected pictures never show together.
        for (int p = 0; p < 5; ++p) {
            for (int q = p + 1; q < 5; ++q) {
                // The normal pictures are compared first, and the first clash ends the search, so
                // a pair of panels gives at most one problem. Buttons that merely share an edge,
                // such as x 0 with width 20 next to x 20, do not intersect.
                const std::pair<int, int> combos[] = {{0, 0}, {1, 0}, {0, 1}};
                for (const auto &[sp, sq] : combos) {
                    const auto a = pictureRect(p, sp), b = pictureRect(q, sq);
                    if (!a || !b || !a->intersects(*b))
                        continue;
                    // The problem is tied to the later button of the pair; the earlier one appears
                    // in the text alone.
                    const ReplicaItem item = panelButtonItem(q, sq);
                    addForItem(Kind::Overlap, item,
                               QStringLiteral("パネルボタン%1%2と%3%4が重なっています。")
                                   .arg(quoted(pageName(p + 1)), sp ? QStringLiteral("の選択時の画像") : QString(),
                                        quoted(pageName(q + 1)), sq ? QStringLiteral("の選択時の画像") : QString()));
                    break;
                }
            }
        }
    }

    void colourProblems()
    {
        // An empty colour line is accepted as it is; text that does not parse as a colour number
        // is reported.
        for (int s : {int(TextColour), int(BackgroundColour)}) {
            const QString text = m.skinS[s];
            if (text.isEmpty() || parseColourNumber(text))
                continue;
            const int line = skinSLine(s);
            const LinePlace place = linePlace(line);
            add(Kind::BadColour, place, line,
                QStringLiteral("%1の%2は色の番号ではありません。色を選び直してください。")
                    .arg(lineTitle(place), quoted(text)));
        }
    }

    const SkinModel &m;
    const QString folder;
    const SkinReadReport &read;
    const SkinCheckOptions &opt;
    PictureCatalog ownPictures;
    PictureCatalog *pictures;
    std::optional<QSize> background;
    // Indexed by the picture slot that skinPlace() names. An entry stays empty when the slot has
    // no name or its picture is not usable.
    std::array<std::optional<QSize>, TrayIconPicture + 1> pictureSizes{};
    QList<SkinProblem> problems;
};

} // namespace

QList<SkinProblem> checkSkin(const SkinModel &model, const QString &packageFolder, const SkinReadReport &read,
                             const SkinCheckOptions &options)
{
    // The checker lives within this one expression, so the references it keeps, even one to the
    // defaulted options, stay valid throughout.
    return Checker(model, packageFolder, read, options).run();
}

} // namespace kirimo::tailora
