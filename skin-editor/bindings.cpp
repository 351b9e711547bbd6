#include "bindings.h"

#include <QRegularExpression>

namespace kirimo {

Arrangement arrangement(int page, int tab)
{
    if (page == PageOther)
        return tab == TabButton ? Arrangement::Skin : Arrangement::WindowButton;
    return tab == TabButton ? Arrangement::Button : Arrangement::Contents;
}

int fieldSlot(int page, int tab, int field)
{
    if (page < PageSchedule || page > PageOther || field < 0 || field >= kNumberFields)
        return -1;
    switch (arrangement(page, tab)) {
    case Arrangement::Button: {
        // Fields 0 and 1 place the normal picture of the page's panel button,
        // fields 4 and 5 the selected one.
        constexpr int member[kNumberFields] = {0, 1, -1, -1, 2, 3};
        const int m = field < 6 ? member[field] : -1;
        return m < 0 ? -1 : 4 * page + 32 + m;
    }
    case Arrangement::Skin:
        return -1;
    case Arrangement::WindowButton: {
        constexpr int slot[6] = {32, 33, -1, -1, 34, 35};
        return field < 6 ? slot[field] : -1;
    }
    case Arrangement::Contents:
        break;
    }
    switch (page) {
    case PageSchedule: {
        // The month's and the clock's fields run backwards through their slots.
        constexpr int slot[kNumberFields] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 14, 13, 12};
        return slot[field];
    }
    case PageTodo:
        return field < 8 ? 16 + field : -1;
    case PageAlarm:
        return field < 4 ? 24 + field : -1;
    case PageSettings:
        return field < 2 ? 28 + field : -1;
    case PageAbout:
        // The About pair is stored top first: "位置Ｘ" is slot 31, "位置Ｙ" slot 30.
        return field == 0 ? 31 : field == 1 ? 30 : -1;
    default:
        return -1;
    }
}

std::optional<qint16> fieldValue(const QString &text)
{
    if (text.isEmpty())
        return qint16(0);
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
