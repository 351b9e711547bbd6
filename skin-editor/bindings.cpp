/*
 * Finds the layout slot behind a number field in two steps. The page and tab choose a table that
 * gives each field an element and a coordinate, then slotOf() turns that pair into a slot using
 * the element's entry in skinPlace(). Field order and storage order are thus independent of each
 * other. fieldValue() separately checks the text typed into a field.
 */
#include "skin-editor/bindings.h"

#include "shared/skinlayout.h"

#include <QRegularExpression>
#include <array>

namespace kirimo {

Arrangement arrangement(int page, int tab)
{
    // Any tab other than TabButton counts as the contents tab.
    if (page == PageOther)
        return tab == TabButton ? Arrangement::Skin : Arrangement::WindowButton;
    return tab == TabButton ? Arrangement::Button : Arrangement::Contents;
}

namespace {

enum class Coord { None, Left, Top, Width, Height };

// A default binding means an unbound field, so tables need to fill in just the fields they use.
struct FieldBinding {
    SkinElement element = SkinElement::Count;
    Coord coord = Coord::None;
};
using Fields = std::array<FieldBinding, kNumberFields>;

using E = SkinElement;
using C = Coord;

// Four fields for a sized control: left, top, width, height.
constexpr void sized(Fields &f, int first, E e)
{
    f[first] = {e, C::Left};
    f[first + 1] = {e, C::Top};
    f[first + 2] = {e, C::Width};
    f[first + 3] = {e, C::Height};
}

// Fields 0 and 1 place one control, fields 4 and 5 another.
constexpr Fields twoPlaces(E first, E second)
{
    // Fields 2 and 3, and those from 6 on, stay unbound: these controls are placed but not sized
    // here.
    Fields f{};
    f[0] = {first, C::Left};
    f[1] = {first, C::Top};
    f[4] = {second, C::Left};
    f[5] = {second, C::Top};
    return f;
}

// The contents arrangement of pages 1 to 5; page 6's is twoPlaces().
constexpr Fields contents(int page)
{
    Fields f{};
    switch (page) {
    case PageSchedule:
        // Three sized boxes take fields 0 to 11 and the two pairs below take 12 to 15, which uses
        // up all 16.
        sized(f, 0, E::DayList);
        sized(f, 4, E::EntryBox);
        sized(f, 8, E::MemoBox);
        // The clock's and the month's fields run backwards: Y before X.
        f[12] = {E::Clock, C::Top};
        f[13] = {E::Clock, C::Left};
        f[14] = {E::MonthNumber, C::Top};
        f[15] = {E::MonthNumber, C::Left};
        break;
    case PageTodo:
        sized(f, 0, E::OpenToDo);
        sized(f, 4, E::DoneToDo);
        break;
    case PageAlarm:
        sized(f, 0, E::AlarmList);
        break;
    case PageSettings:
        f[0] = {E::SettingsCaption, C::Left};
        f[1] = {E::SettingsCaption, C::Top};
        break;
    case PageAbout:
        f[0] = {E::AboutIcon, C::Left};
        f[1] = {E::AboutIcon, C::Top};
        break;
    default:
        break;
    }
    return f;
}

// The slot the layout table stores `coord` of the element in.
int slotOf(const FieldBinding &b)
{
    // Must come before the lookup, because an unbound field carries Count, which is no real
    // element.
    if (b.coord == C::None)
        return -1;
    const SkinPlace &place = skinPlace(b.element);
    switch (b.coord) {
    case C::Left:
        // A pair takes two neighbouring slots. With pair 3, left is slot 6 and top 7, or the
        // reverse when top is stored first.
        return 2 * place.pair + (place.topFirst ? 1 : 0);
    case C::Top:
        return 2 * place.pair + (place.topFirst ? 0 : 1);
    case C::Width:
        // A negative size pair means the element has no size to edit. Sizes are stored width
        // first, whatever the order of the place.
        return place.sizePair < 0 ? -1 : 2 * place.sizePair;
    case C::Height:
        return place.sizePair < 0 ? -1 : 2 * place.sizePair + 1;
    case C::None:
        break;
    }
    return -1;
}

} // namespace

int fieldSlot(int page, int tab, int field)
{
    // Checked first, since the field indexes the table and the page gives the panel number.
    if (page < PageSchedule || page > PageOther || field < 0 || field >= kNumberFields)
        return -1;
    Fields fields{};
    switch (arrangement(page, tab)) {
    case Arrangement::Button: {
        // The normal picture of the page's panel button, then the selected one.
        const int panel = page - PageSchedule;
        fields = twoPlaces(panelButtonElement(panel, 0), panelButtonElement(panel, 1));
        break;
    }
    case Arrangement::Skin:
        return -1;
    case Arrangement::WindowButton:
        fields = twoPlaces(E::Minimise, E::Close);
        break;
    case Arrangement::Contents:
        fields = contents(page);
        break;
    }
    return slotOf(fields[std::size_t(field)]);
}

std::optional<qint16> fieldValue(const QString &text)
{
    if (text.isEmpty())
        return qint16(0);
    // At most ten digits, so the conversion below cannot overflow. "40000" passes here and is
    // refused by the range check; "+5" and a lone "-" already fail here.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,10}$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767)
        return std::nullopt;
    return qint16(v);
}

} // namespace kirimo
