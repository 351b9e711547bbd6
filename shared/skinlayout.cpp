/*
 * Places skinned controls by looking each one up in a constant table and combining its entry with
 * the numbers in a SkinModel. The readers fetch the entry's pair, add its offsets and give a point
 * or a size; the setters go the other way, subtracting the offsets before they store. Several
 * entries share one pair and differ only in their offsets, so storing a position for one of them
 * moves the others too.
 */
#include "shared/skinlayout.h"

namespace kirimo {

namespace {

using E = SkinElement;

constexpr unsigned kSchedule = panelBit(SkinPanel::Schedule);
constexpr unsigned kTodo = panelBit(SkinPanel::Todo);
constexpr unsigned kAlarm = panelBit(SkinPanel::Alarm);
constexpr unsigned kSettings = panelBit(SkinPanel::Settings);
constexpr unsigned kAbout = panelBit(SkinPanel::About);

// The size always comes from the pair right after the position pair: DayList on pair 0 takes its
// width and height from pair 1, slots 2 and 3.
constexpr SkinPlace sized(E e, const char *name, int pair, unsigned panels)
{
    return {e, name, pair, false, 0, 0, pair + 1, -1, -1, false, panels};
}

constexpr SkinPlace at(E e, const char *name, int pair, unsigned panels, int dx = 0, int dy = 0,
                       bool textColour = false)
{
    return {e, name, pair, false, dx, dy, -1, -1, -1, textColour, panels};
}

constexpr SkinPlace panelButton(int panel, int selected)
{
    // Panel 2 selected gives i = 5: pair 23, picture slot 9 and the name "PicAla(1)".
    const int i = 2 * panel + selected;
    return {panelButtonElement(panel, selected), kPanelButtonNames[i], 18 + i, false, 0, 0, -1, PanelPictureFirst + i};
}

constexpr std::array<SkinPlace, kSkinElements> kPlaces = {{
    sized(E::DayList, kListhiniti, 0, kSchedule),
    sized(E::EntryBox, kTextsukejyuru, 2, kSchedule),
    sized(E::MemoBox, kTextmemo, 4, kSchedule),
    at(E::MonthNumber, kLabeltuki, 6, kSchedule, 0, 0, true),
    at(E::MonthUpDown, kUpDowntuki, 6, kSchedule, 55, 21),
    at(E::Year, kLabelnen, 6, kSchedule, 55, 0, true),
    at(E::Clock, kTaima, 7, kSchedule | kAlarm, 33, 0, true),
    sized(E::OpenToDo, kListToDomi, 8, kTodo),
    sized(E::DoneToDo, kListToDosumi, 10, kTodo),
    sized(E::AlarmList, kListAla, 12, kAlarm),
    at(E::SettingsCaption, kLabcon, 14, kSettings, 0, 0, true),
    at(E::SoundCombo, kComoto, 14, kSettings, 0, 10),
    at(E::SkinCombo, kComskin, 14, kSettings, 0, 43),
    // Its label stands beside the box, on the background like the captions.
    at(E::Check0, kCheck[0], 14, kSettings, 0, 76, true),
    // Placed by the skin, but never shown by Kirimo.
    at(E::Check1, kCheck[1], 14, 0, 0, 76 + 23),
    at(E::Check2, kCheck[2], 14, 0, 0, 76 + 2 * 23),
    // The About pair is stored top first.
    {E::AboutIcon, kPicabo, 15, true, 0, 0, -1, -1, -1, false, kAbout},
    {E::AboutText, kLabAbo, 15, true, 0, 0, -1, -1, -1, true, kAbout},
    {E::Minimise, kPicsyou, 16, false, 0, 0, -1, MinimisePicture, MinimisePressedPicture},
    {E::Close, kPicdai, 17, false, 0, 0, -1, ClosePicture, ClosePressedPicture},
    panelButton(0, 0),
    panelButton(0, 1),
    panelButton(1, 0),
    panelButton(1, 1),
    panelButton(2, 0),
    panelButton(2, 1),
    panelButton(3, 0),
    panelButton(3, 1),
    panelButton(4, 0),
    panelButton(4, 1),
}};

// Entries left out of the table are zero-filled, so their element reads 0 and the build stops
// here, as it does when the enum and the table are reordered apart.
constexpr bool inElementOrder()
{
    for (int i = 0; i < kSkinElements; ++i) {
        if (int(kPlaces[i].element) != i)
            return false;
    }
    return true;
}
static_assert(inElementOrder(), "skinPlace() indexes the table by element");

std::optional<int> add(qint16 a, int offset, OffsetRule rule)
{
    if (rule == OffsetRule::PlainNumber)
        return int(a) + offset;
    return offsetPosition(a, offset);
}

} // namespace

const std::array<SkinPlace, kSkinElements> &skinPlaces() { return kPlaces; }

QStringList panelControls(SkinPanel panel)
{
    QStringList names;
    for (const SkinPlace &place : kPlaces) {
        // An entry with no panel bits matches no panel, while the clock carries two bits and is
        // listed for both.
        if (place.panels & panelBit(panel))
            names.append(QLatin1String(place.objectName));
    }
    return names;
}

std::optional<int> offsetPosition(qint16 a, int offset)
{
    const int r = int(a) + offset;
    // The table's offsets are never negative, so only the upper end needs a test: 32720 + 55 =
    // 32775 gives no place.
    if (r > 32767)
        return std::nullopt;
    return r;
}

std::optional<QPoint> skinPosition(const SkinModel &m, SkinElement e, OffsetRule rule)
{
    const SkinPlace &p = skinPlace(e);
    // With topFirst, pair 15 is read as top from slot 30 and left from slot 31.
    const qint16 left = m.xy(p.pair, p.topFirst ? 1 : 0);
    const qint16 top = m.xy(p.pair, p.topFirst ? 0 : 1);
    const auto x = add(left, p.dx, rule);
    const auto y = add(top, p.dy, rule);
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

std::optional<QSize> skinSize(const SkinModel &m, SkinElement e)
{
    const SkinPlace &p = skinPlace(e);
    if (p.sizePair < 0)
        return std::nullopt;
    return QSize(qMax(0, int(m.xy(p.sizePair, 0))), qMax(0, int(m.xy(p.sizePair, 1))));
}

void setSkinPosition(SkinModel &m, SkinElement e, QPoint at)
{
    const SkinPlace &p = skinPlace(e);
    // Putting Year at (155, 40) stores 100 and 40, since its offset is (55, 0); MonthNumber then
    // lands at (100, 40).
    m.skinXY[2 * p.pair + (p.topFirst ? 1 : 0)] = qint16(at.x() - p.dx);
    m.skinXY[2 * p.pair + (p.topFirst ? 0 : 1)] = qint16(at.y() - p.dy);
}

void setSkinSize(SkinModel &m, SkinElement e, QSize size)
{
    const SkinPlace &p = skinPlace(e);
    // A control without a size pair leaves the model untouched.
    if (p.sizePair < 0)
        return;
    m.skinXY[2 * p.sizePair] = qint16(size.width());
    m.skinXY[2 * p.sizePair + 1] = qint16(size.height());
}

} // namespace kirimo
