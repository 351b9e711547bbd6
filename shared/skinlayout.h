#pragma once
// Where a skin puts every skinned control of Kirimo's main window: which pair
// of the layout table places it, what is added to that pair, which pair gives
// its size and which text slots hold its pictures. Kirimo's skin application,
// the asset generator and the skin editor's preview all read this one table,
// so a skin looks the same in the editor as in the organiser.

#include "shared/skin.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <array>
#include <optional>

namespace kirimo {

// Object names of the skinned controls in Kirimo's main window.
inline constexpr char kListhiniti[] = "Listhiniti";
inline constexpr char kTextsukejyuru[] = "Textsukejyuru";
inline constexpr char kTextmemo[] = "Textmemo";
inline constexpr char kLabeltuki[] = "Labeltuki";
inline constexpr char kUpDowntuki[] = "UpDowntuki";
inline constexpr char kLabelnen[] = "Labelnen";
inline constexpr char kTaima[] = "taima";
inline constexpr char kListToDomi[] = "ListToDomi";
inline constexpr char kListToDosumi[] = "ListToDosumi";
inline constexpr char kListAla[] = "ListAla";
inline constexpr char kLabcon[] = "Labcon";
inline constexpr char kComoto[] = "Comoto";
inline constexpr char kComskin[] = "Comskin";
inline constexpr const char *kCheck[3] = {"Check(0)", "Check(1)", "Check(2)"};
inline constexpr char kPicabo[] = "Picabo";
inline constexpr char kLabAbo[] = "LabAbo";
inline constexpr char kPicsyou[] = "Picsyou";
inline constexpr char kPicdai[] = "Picdai";
// Panel buttons in panel order; element i (0 normal, 1 selected) of button p
// is named "<kPanelButtons[p]>(i)", as in kPanelButtonNames.
inline constexpr const char *kPanelButtons[5] = {"PicSu", "PicTodo", "PicAla", "Piccon", "PicAbout"};
inline constexpr const char *kPanelButtonNames[10] = {
    "PicSu(0)",  "PicSu(1)",  "PicTodo(0)", "PicTodo(1)",  "PicAla(0)",
    "PicAla(1)", "Piccon(0)", "Piccon(1)",  "PicAbout(0)", "PicAbout(1)",
};

// What a control is, for both programs: Kirimo knows it by the object name
// of its table entry, the editor maps it to its own replica control (its
// clock label, its one settings check box, its numbered pictures). The
// entries are grouped by panel.
// clang-format off
enum class SkinElement : int {
    DayList, EntryBox, MemoBox,
    MonthNumber, MonthUpDown, Year,
    Clock,
    OpenToDo, DoneToDo, AlarmList,
    SettingsCaption, SoundCombo, SkinCombo, Check0, Check1, Check2,
    AboutIcon, AboutText,
    Minimise, Close,
    PanelButtonFirst, // + 2 * panel + selected: ten entries
    Count = PanelButtonFirst + 10,
};
// clang-format on
constexpr int kSkinElements = int(SkinElement::Count);

constexpr SkinElement panelButtonElement(int panel, int selected)
{
    return SkinElement(int(SkinElement::PanelButtonFirst) + 2 * panel + selected);
}

// Kirimo's five panels, in the order of their buttons.
enum class SkinPanel : int { Schedule, Todo, Alarm, Settings, About };
constexpr int kSkinPanels = 5;
constexpr unsigned panelBit(SkinPanel p) { return 1u << int(p); }

struct SkinPlace {
    SkinElement element;
    const char *objectName;  // Kirimo's
    int pair;                // of skinXY, placing the control
    bool topFirst = false;   // the pair holds (top, left)
    int dx = 0, dy = 0;      // added to left and top
    int sizePair = -1;       // gives width and height; -1: the skin sets no size
    int picture = -1;        // skinS slot of its picture; -1: none from the skin
    int pressedPicture = -1; // skinS slot of its pressed picture; -1: none
    bool textColour = false; // takes the skin's text colour (slot 16)
    unsigned panels = 0;     // panelBit()s of the panels it shows with in
                             // Kirimo; 0: the chrome, or never shown
};

// Every entry, in SkinElement order.
const std::array<SkinPlace, kSkinElements> &skinPlaces();
inline const SkinPlace &skinPlace(SkinElement e) { return skinPlaces()[std::size_t(e)]; }

// Kirimo's object names of the controls shown with `panel`, in table order.
QStringList panelControls(SkinPanel panel);

// How an offset is added to a stored value. Kirimo adds in 16-bit
// arithmetic: a result past 32767 gives no place and the control keeps the
// one it had. The editor adds on the plain number.
enum class OffsetRule { SixteenBit, PlainNumber };

// a + offset in 16-bit arithmetic: nullopt when the result passes 32767.
std::optional<int> offsetPosition(qint16 a, int offset);

// The control's top-left corner from the model; nullopt (only under the
// 16-bit rule) when either coordinate overflows.
std::optional<QPoint> skinPosition(const SkinModel &m, SkinElement e, OffsetRule rule = OffsetRule::SixteenBit);
// Width and height for controls whose size the skin sets (negative values
// count as 0); nullopt for the others.
std::optional<QSize> skinSize(const SkinModel &m, SkinElement e);

// The reverse, for drawing skins: stores the pair so that the control lands
// at `at`, and the size pair of a sized control.
void setSkinPosition(SkinModel &m, SkinElement e, QPoint at);
void setSkinSize(SkinModel &m, SkinElement e, QSize size);

} // namespace kirimo
