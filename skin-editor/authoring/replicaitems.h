#pragma once
// What a skin author selects, moves and sizes in Tailora's replica: one item
// per pair of the layout table, with the controls that pair places, the page
// and element tab whose side panel edits it and the names the author sees.

#include "shared/skinlayout.h"

#include <QList>
#include <QString>
#include <optional>

namespace kirimo::tailora {

enum class ReplicaItem : int {
    DayList,
    EntryBox,
    MemoBox,
    Month,
    Clock,
    OpenToDo,
    DoneToDo,
    AlarmList,
    Settings,
    About,
    Minimise,
    Close,
    PanelButtonFirst, // + 2 * panel + selected: ten entries
    Count = PanelButtonFirst + 10,
};
constexpr int kReplicaItems = int(ReplicaItem::Count);

constexpr ReplicaItem panelButtonItem(int panel, int selected)
{
    return ReplicaItem(int(ReplicaItem::PanelButtonFirst) + 2 * panel + selected);
}

// Page tabs 1 to 6 and element tabs 1 ("ボタン") and 2 ("内容").
constexpr int kButtonTab = 1;
constexpr int kContentsTab = 2;
constexpr int kSkinPage = 6;

struct ReplicaItemInfo {
    ReplicaItem item;
    int page;
    int tab;
    const char *caption;              // the side panel's section caption
    int pair;                         // of skinXY
    QList<SkinElement> elements;      // the controls it places, as Kirimo shows them
    QList<const char *> replicaNames; // the editor's replica controls it moves
};

const ReplicaItemInfo &replicaItem(ReplicaItem item);
const QList<ReplicaItemInfo> &replicaItems();
// The item a replica control belongs to, by its object name.
std::optional<ReplicaItem> replicaItemNamed(const QString &objectName);
// The item whose pair holds layout slot `slot`, and whether that slot is its
// position (or its size).
std::optional<ReplicaItem> replicaItemOfSlot(int slot);

bool itemHasSize(ReplicaItem item);  // the lists and text boxes
bool itemTopFirst(ReplicaItem item); // the About pair
int itemSizePair(ReplicaItem item);  // -1 without a size

QString pageName(int page); // "スケジュール" ... "その他"
QString tabName(int tab);   // "ボタン", "内容"
// "スケジュール › 内容 › 日にち"
QString itemTitle(ReplicaItem item);
QString placeTitle(int page, int tab, const QString &caption);

// Where the side panel edits one line of set.ini, and the field caption of a
// number line ("位置Ｘ", "大きさ Ｙ"; empty for text lines).
struct LinePlace {
    int page = kSkinPage;
    int tab = kButtonTab;
    QString caption;
    QString field;
    std::optional<ReplicaItem> item;
};
LinePlace linePlace(int line);

} // namespace kirimo::tailora
