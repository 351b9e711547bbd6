/*
 * Describes the replica's items in one table and answers lookups from it by item, control name,
 * layout slot and set.ini line. The table is built on first use in the order of the ReplicaItem
 * values, because replicaItem() uses the value as an index. Size pairs and the order within a pair
 * are not in the table but come from skinPlace() for an item's first element. linePlace() combines
 * these lookups to tell where a line is edited and what its field is called.
 */
#include "skin-editor/authoring/replicaitems.h"

namespace kirimo::tailora {

namespace {

using E = SkinElement;
using R = ReplicaItem;

QList<ReplicaItemInfo> buildItems()
{
    // The number after the caption is the position pair. The first element of each list matters:
    // the size pair, the top-first rule and the item's anchor are read from it, so reordering the
    // elements can change all three.
    QList<ReplicaItemInfo> items = {
        {R::DayList, 1, kContentsTab, "日にち", 0, {E::DayList}, {kListhiniti}},
        {R::EntryBox, 1, kContentsTab, "タイトル", 2, {E::EntryBox}, {kTextsukejyuru}},
        {R::MemoBox, 1, kContentsTab, "メモ", 4, {E::MemoBox}, {kTextmemo}},
        {R::Month,
         1,
         kContentsTab,
         "月表示",
         6,
         {E::MonthNumber, E::Year, E::MonthUpDown},
         {kLabeltuki, kLabelnen, kUpDowntuki}},
        {R::Clock, 1, kContentsTab, "時計表示", 7, {E::Clock}, {"Labtokei"}},
        {R::OpenToDo, 2, kContentsTab, "未", 8, {E::OpenToDo}, {kListToDomi}},
        {R::DoneToDo, 2, kContentsTab, "済", 10, {E::DoneToDo}, {kListToDosumi}},
        {R::AlarmList, 3, kContentsTab, "予約アラーム", 12, {E::AlarmList}, {kListAla}},
        // Kirimo never shows its second and third check box; the replica has one.
        {R::Settings,
         4,
         kContentsTab,
         "環境設定",
         14,
         {E::SettingsCaption, E::SoundCombo, E::SkinCombo, E::Check0},
         {kLabcon, kComoto, kComskin, "Checktemae"}},
        {R::About, 5, kContentsTab, "バージョン", 15, {E::AboutIcon, E::AboutText}, {kLabAbo, kPicabo}},
        {R::Minimise, kSkinPage, kContentsTab, "最小化ボタン", 16, {E::Minimise}, {"Pic(10)", "Pic(11)"}},
        {R::Close, kSkinPage, kContentsTab, "終了ボタン", 17, {E::Close}, {"Pic(12)", "Pic(13)"}},
    };
    static const char *const kPics[10] = {"Pic(0)", "Pic(1)", "Pic(2)", "Pic(3)", "Pic(4)",
                                          "Pic(5)", "Pic(6)", "Pic(7)", "Pic(8)", "Pic(9)"};
    // Each panel gives two items, normal and then selected, in the order panelButtonItem() counts.
    // Panel 3 selected gets page 4, pair 18 + 6 + 1 = 25 and "Pic(7)".
    for (int p = 0; p < 5; ++p) {
        for (int s = 0; s < 2; ++s) {
            items.append({panelButtonItem(p, s),
                          p + 1,
                          kButtonTab,
                          s ? "ボタン押" : "ボタン",
                          18 + 2 * p + s,
                          {panelButtonElement(p, s)},
                          {kPics[2 * p + s]}});
        }
    }
    // A row out of order would make replicaItem() return another item's data. Q_ASSERT checks this
    // in debug builds only.
    for (int i = 0; i < items.size(); ++i)
        Q_ASSERT(int(items[i].item) == i);
    return items;
}

} // namespace

const QList<ReplicaItemInfo> &replicaItems()
{
    // Built once and never changed, so references and pointers to its entries can be kept while
    // the program runs.
    static const QList<ReplicaItemInfo> items = buildItems();
    return items;
}

const ReplicaItemInfo &replicaItem(ReplicaItem item) { return replicaItems()[int(item)]; }

std::optional<ReplicaItem> replicaItemNamed(const QString &objectName)
{
    for (const ReplicaItemInfo &info : replicaItems()) {
        // Any control of an item selects the whole item: "Pic(10)" and "Pic(11)" both give
        // Minimise.
        for (const char *name : info.replicaNames) {
            if (objectName == QLatin1String(name))
                return info.item;
        }
    }
    return std::nullopt;
}

int itemSizePair(ReplicaItem item) { return skinPlace(replicaItem(item).elements.first()).sizePair; }

bool itemHasSize(ReplicaItem item) { return itemSizePair(item) >= 0; }

bool itemTopFirst(ReplicaItem item) { return skinPlace(replicaItem(item).elements.first()).topFirst; }

std::optional<ReplicaItem> replicaItemOfSlot(int slot)
{
    // Two slots make a pair: slots 32 and 33 are both pair 16, the minimise button.
    const int pair = slot / 2;
    for (const ReplicaItemInfo &info : replicaItems()) {
        // Size pairs match as well, so the caller has to compare with info.pair to learn which of
        // the two it has.
        if (info.pair == pair || itemSizePair(info.item) == pair)
            return info.item;
    }
    return std::nullopt;
}

QString pageName(int page)
{
    static const char *const names[6] = {"スケジュール", "ToDo", "アラーム", "環境設定", "バージョン", "その他"};
    // Pages count from 1; any number outside 1 to 6 gives an empty name.
    return page >= 1 && page <= 6 ? QString::fromUtf8(names[page - 1]) : QString();
}

QString tabName(int tab) { return tab == kButtonTab ? QStringLiteral("ボタン") : QStringLiteral("内容"); }

QString placeTitle(int page, int tab, const QString &caption)
{
    return pageName(page) + QStringLiteral(" › ") + tabName(tab) + QStringLiteral(" › ") + caption;
}

QString itemTitle(ReplicaItem item)
{
    const ReplicaItemInfo &info = replicaItem(item);
    return placeTitle(info.page, info.tab, QString::fromUtf8(info.caption));
}

LinePlace linePlace(int line)
{
    LinePlace place;
    if (line >= skinXYLine(0) && line < skinXYLine(kSkinXYSlots)) {
        const int slot = line - skinXYLine(0);
        const auto item = replicaItemOfSlot(slot);
        // A number that no item uses keeps the defaults of LinePlace, with empty caption and
        // field.
        if (!item)
            return place;
        const ReplicaItemInfo &info = replicaItem(*item);
        place.page = info.page;
        place.tab = info.tab;
        place.caption = QString::fromUtf8(info.caption);
        place.item = item;
        // replicaItemOfSlot() matched either the position or the size pair, so a pair that is not
        // the position is the size.
        const bool size = slot / 2 != info.pair;
        // The About pair is stored top first.
        const bool horizontal = (slot % 2 == 0) != (!size && itemTopFirst(*item));
        // Even slots are horizontal unless the item's position is top first: slot 30, the first of
        // About's pair 15, is therefore named "位置Ｙ" and slot 31 "位置Ｘ". Sizes ignore the top-first
        // rule.
        place.field = (size ? QStringLiteral("大きさ ") : QStringLiteral("位置"))
                      + (horizontal ? QStringLiteral("Ｘ") : QStringLiteral("Ｙ"));
        return place;
    }
    const int s = line - skinSLine(0);
    // Leaves place.item alone; only the branches for pictures that belong to a replica item set
    // it, so the background, notice, tray icon, colour and author lines have none.
    auto set = [&](int page, int tab, const char *caption, const char *field = "") {
        place.page = page;
        place.tab = tab;
        place.caption = QString::fromUtf8(caption);
        place.field = QString::fromUtf8(field);
    };
    if (line == kBackPictureLine) {
        set(kSkinPage, kButtonTab, "背景画象");
    } else if (s >= MinimisePicture && s <= ClosePressedPicture) {
        // The range ends with the close pictures, so one comparison tells the two buttons apart.
        // Odd slots are the pressed pictures and get a field name; even ones get none.
        const bool close = s >= ClosePicture;
        set(kSkinPage, kContentsTab, close ? "終了ボタン" : "最小化ボタン",
            s % 2 ? (close ? "終了押" : "最小化押") : "");
        place.item = close ? ReplicaItem::Close : ReplicaItem::Minimise;
    } else if (s >= PanelPictureFirst && s < PanelPictureFirst + 10) {
        // The ten pictures alternate normal and selected for each panel: i = 7 is panel 3,
        // selected.
        const int i = s - PanelPictureFirst;
        place.item = panelButtonItem(i / 2, i % 2);
        // Page, tab and caption come from the item table, so this line is named just as the item
        // itself is.
        const ReplicaItemInfo &info = replicaItem(*place.item);
        set(info.page, info.tab, info.caption);
    } else if (s == NoticePicture) {
        set(kSkinPage, kButtonTab, "お知らせ窓");
    } else if (s == TrayIconPicture) {
        set(kSkinPage, kButtonTab, "タスクトレイicon");
    } else if (s == TextColour || s == BackgroundColour) {
        set(kSkinPage, kButtonTab, "文字色　　背景色", s == TextColour ? "文字色" : "背景色");
    } else if (s == Author) {
        set(kSkinPage, kButtonTab, "作者名");
    }
    // A line that matched no branch returns with the defaults and an empty caption.
    return place;
}

} // namespace kirimo::tailora
