#pragma once
// How the day list draws its rows, without changing them: each row's text is
// the month file's line, and only the painting adds the weekday beside the
// day number (Saturdays, Sundays and public holidays in the calendar's
// colours), a small mark on days that have a memo but no entry, and the
// holiday's name as the row's tool tip. Everything a row needs is held here
// per day when the month loads; painting reads no file.

#include "shared/ui/nocurrentframedelegate.h"

#include <QColor>
#include <QString>
#include <array>
#include <bitset>
#include <optional>

namespace kirimo {

struct SkinModel;

// The calendar's colours of the days off.
QColor sundayColour();
QColor saturdayColour();
// The skin's text colour where it reads on `background`; otherwise `fallback`
// (a light skin colour on the white day list would vanish).
QColor readableColour(const std::optional<QColor> &skin, const QColor &background, const QColor &fallback);

class DayListDelegate : public NoCurrentFrameDelegate
{
    Q_OBJECT
public:
    // `skin`: the skin in use, for its text colour; it outlives the delegate.
    DayListDelegate(const SkinModel &skin, QObject *parent = nullptr);

    // Row i shows day i + 1 of this month; bit d of `memos` is day d's memo.
    void setMonth(int year, int month, std::bitset<32> memos);
    void setMemo(int day, bool memo);

    struct DayLook {
        int weekday = 0; // 1 Monday ... 7 Sunday; 0: no such date
        QString holiday; // the holiday's name, or empty
        bool memo = false;
    };
    DayLook day(int day) const;

    // The colour the weekday of `day` is drawn in on an unselected row.
    QColor weekdayColour(int day, const QPalette &palette) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    struct Layout;
    Layout layoutRow(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    const SkinModel &m_skin;
    std::array<DayLook, 32> m_days{};
    mutable QString m_colourText;
    mutable std::optional<QColor> m_skinColour;
};

} // namespace kirimo
