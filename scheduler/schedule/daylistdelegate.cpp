/*
 * Paints the rows of a month's day list and answers their tool tips from data held per day.
 * setMonth fills the slot of each day number and setMemo later changes a single flag; drawing and
 * tips look up the slot of row + 1. Both go through layoutRow, which splits the text into parts,
 * measures them and decides whether it is cut off, so the tip with the longer text goes with the
 * ellipsis on screen. The skin's parsed text colour is cached between paints.
 */
#include "scheduler/schedule/daylistdelegate.h"

#include "scheduler/schedule/dayrows.h"
#include "shared/holidays.h"
#include "shared/skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace kirimo {

namespace {

// What a row `width` pixels wide can show of `text` even in characters a
// pixel wide, and a little more, so that a longer text is seen to go on:
// shaping the whole of a long row (thousands of characters) would cost as
// much as the rest of the frame.
QString showablePart(const QString &text, int width)
{
    // A width of 100 keeps 116 UTF-16 units; a negative width counts as 0 and still keeps 16.
    const qsizetype most = qMax(0, width) + 16;
    if (text.size() <= most)
        return text;
    // If the last unit kept is the first half of a surrogate pair, one more is taken so the pair
    // stays whole. That unit exists, because the text is longer than `most` here.
    return text.left(text.at(most - 1).isHighSurrogate() ? most + 1 : most);
}

// Indexed by QDate::dayOfWeek(), 1 for Monday to 7 for Sunday; slot 0 only fills the place of "no
// such date".
const QString kWeekdays[8] = {QString(),
                              QStringLiteral("月"),
                              QStringLiteral("火"),
                              QStringLiteral("水"),
                              QStringLiteral("木"),
                              QStringLiteral("金"),
                              QStringLiteral("土"),
                              QStringLiteral("日")};

// Relative luminance of an sRGB colour, 0 for black to 1 for white: each channel is made linear
// first, then weighted by how bright the eye sees it.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The length of the row's "3日": its day number and 日; 0 when the row does
// not start so (a file edited elsewhere).
qsizetype headLength(const QString &row)
{
    // "12日 text" gives 3: two digits and the 日. Digits alone, or a 日 without digits, give 0.
    qsizetype i = 0;
    while (i < row.size() && row.at(i).isDigit())
        ++i;
    return i > 0 && i < row.size() && row.at(i) == u'日' ? i + 1 : 0;
}

// A small sheet of paper with two lines on it.
void drawMemoMark(QPainter *p, const QRect &r, const QColor &colour)
{
    // At most 11 pixels high and centred in the row: a height of 20 gives a sheet 8 wide and 11
    // high, 4 pixels below the top.
    const int h = qMin(r.height() - 2, 11);
    const QRect sheet(r.left(), r.top() + (r.height() - h) / 2, h * 3 / 4, h);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(colour);
    p->setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence the
    // shrinking.
    p->drawRect(sheet.adjusted(0, 0, -1, -1));
    for (int y = sheet.top() + 3; y < sheet.bottom() - 1; y += 3)
        p->drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
    p->restore();
}

// Room kept for the mark in the row; the sheet itself is at most 8 pixels wide.
constexpr int kMarkWidth = 12;

} // namespace

QColor sundayColour() { return QColor(200, 0, 0); }
QColor saturdayColour() { return QColor(0, 70, 200); }

// Compares the two luminances as a contrast ratio, each raised by 0.05 so that black does not
// divide by zero. On white (1.05) a skin colour passes up to a luminance of 0.30; yellow, at about
// 0.93, gives roughly 1.07 and falls back.
QColor readableColour(const std::optional<QColor> &skin, const QColor &background, const QColor &fallback)
{
    if (!skin || !skin->isValid())
        return fallback;
    const double a = luminance(*skin) + 0.05;
    const double b = luminance(background) + 0.05;
    // The contrast that large text needs to be read.
    return std::max(a, b) / std::min(a, b) >= 3.0 ? *skin : fallback;
}

DayListDelegate::DayListDelegate(const SkinModel &skin, QObject *parent)
    : NoCurrentFrameDelegate(parent)
    , m_skin(skin)
{}

void DayListDelegate::setMonth(int year, int month, std::bitset<32> memos)
{
    for (int d = 1; d < int(m_days.size()); ++d) {
        const QDate date(year, month, d);
        DayLook &look = m_days[std::size_t(d)];
        // Slots past the month's end, such as 30 February, get weekday 0, which makes layoutRow
        // leave the row's text undivided.
        look.weekday = date.isValid() ? date.dayOfWeek() : 0;
        look.holiday = date.isValid() ? holidayName(date) : QString();
        look.memo = memos.test(std::size_t(d));
    }
}

void DayListDelegate::setMemo(int day, bool memo)
{
    if (day >= 1 && day < int(m_days.size()))
        m_days[std::size_t(day)].memo = memo;
}

DayListDelegate::DayLook DayListDelegate::day(int day) const
{
    // A day outside 1 to 31 gets an empty look, so a row beyond the slots is drawn as plain text.
    return day >= 1 && day < int(m_days.size()) ? m_days[std::size_t(day)] : DayLook{};
}

QColor DayListDelegate::weekdayColour(int d, const QPalette &palette) const
{
    const DayLook look = day(d);
    // Tested before Saturday, so a holiday that falls on a Saturday takes the Sunday colour.
    if (look.weekday == 7 || !look.holiday.isEmpty())
        return sundayColour();
    if (look.weekday == 6)
        return saturdayColour();
    const QString &text = m_skin.skinS[TextColour];
    // A null cached text means that nothing has been parsed yet. A null skin text is therefore
    // stored as a non-null one, or it would be parsed again at each call.
    if (text != m_colourText || m_colourText.isNull()) {
        m_colourText = text.isNull() ? QStringLiteral("") : text;
        m_skinColour = skinColour(text);
    }
    return readableColour(m_skinColour, palette.color(QPalette::Base), palette.color(QPalette::Text));
}

// The parts of one row and their widths, as paint draws them from left to right and helpEvent
// judges them.
struct DayListDelegate::Layout {
    QRect room;      // where the text goes
    QString head;    // "3日"
    QString weekday; // "(水)", or empty
    QString rest;    // the row after its head
    int headWidth = 0;
    int weekdayWidth = 0;
    bool memoMark = false;
    bool cutOff = false;
};

QSize DayListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A size set by the model wins; otherwise the style measures the shortened text, so a very
    // long row is not shaped here either.
    if (const QVariant hint = index.data(Qt::SizeHintRole); hint.isValid())
        return hint.value<QSize>();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    opt.text = showablePart(opt.text, view ? view->viewport()->width() : opt.rect.width());
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}

DayListDelegate::Layout DayListDelegate::layoutRow(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Layout l;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem opt = option;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        // A row can be wider than the viewport. Cutting the rectangle to the visible part makes
        // the text end in its ellipsis at the edge the user sees.
        const QRect visible(0, opt.rect.top(), view->viewport()->width(), opt.rect.height());
        opt.rect = opt.rect.intersected(visible);
    }
    opt.text = showablePart(option.text, opt.rect.width());
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    l.room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
    const QString &text = opt.text;
    const qsizetype head = headLength(text);
    const QFontMetrics &fm = option.fontMetrics;
    const DayLook look = day(index.row() + 1);
    // Without a day number or a real date the row stays in one piece, with both widths at 0.
    if (head == 0 || look.weekday == 0) {
        l.rest = text;
    } else {
        l.head = text.left(head);
        l.rest = text.mid(head);
        l.weekday = u'(' + kWeekdays[look.weekday] + u')';
        // Day numbers right-aligned, so the weekdays stand in one column.
        l.headWidth = qMax(fm.horizontalAdvance(QStringLiteral("31日")), fm.horizontalAdvance(l.head));
        l.weekdayWidth = fm.horizontalAdvance(l.weekday);
        // The entry is read from the full text, not the shortened one; a row with only blanks
        // after its head counts as having none.
        l.memoMark = look.memo && entryOfRow(option.text).isEmpty();
    }
    // The 4 is the gap paint leaves before the mark, so the two must change together. With a head
    // of 30, a weekday of 25 and a mark, 71 pixels are used, and in a room of 200 a rest wider
    // than 129 is cut off.
    const int used = l.headWidth + l.weekdayWidth + (l.memoMark ? kMarkWidth + 4 : 0);
    l.cutOff = text.size() < option.text.size() || used + fm.horizontalAdvance(l.rest) > l.room.width();
    return l;
}

void DayListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Must come before the text is cleared below, since the layout is made from opt's text.
    const Layout l = layoutRow(opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style draws the row's background, selection and frame; the text
    // is drawn here in its parts.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QColor textColour = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const int day = index.row() + 1;
    const DayLook look = this->day(day);
    // Saturdays, Sundays and holidays colour the day number too; on other days only the weekday
    // takes weekdayColour.
    const bool offDay = look.weekday >= 6 || !look.holiday.isEmpty();
    const QColor dayColour = selected ? textColour : weekdayColour(day, opt.palette);

    painter->save();
    painter->setFont(opt.font);
    painter->setClipRect(l.room.adjusted(0, 0, 1, 0));
    QRect r = l.room;
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    if (!l.head.isEmpty()) {
        painter->setPen(offDay && !selected ? dayColour : textColour);
        painter->drawText(QRect(r.left(), r.top(), l.headWidth, r.height()), flags | Qt::AlignRight, l.head);
        // After each part the left edge moves past it, so the next part starts where the last one
        // ended.
        r.setLeft(r.left() + l.headWidth);
        painter->setPen(dayColour);
        painter->drawText(QRect(r.left(), r.top(), l.weekdayWidth, r.height()), flags | Qt::AlignLeft, l.weekday);
        r.setLeft(r.left() + l.weekdayWidth);
    }
    if (l.memoMark) {
        drawMemoMark(painter, QRect(r.left() + 4, r.top(), kMarkWidth, r.height()),
                     selected ? textColour : QColor(110, 120, 135));
        r.setLeft(r.left() + 4 + kMarkWidth);
    }
    painter->setPen(textColour);
    const QString rest = l.cutOff ? opt.fontMetrics.elidedText(l.rest, Qt::ElideRight, r.width()) : l.rest;
    painter->drawText(r, flags | Qt::AlignLeft, rest);
    painter->restore();
}

bool DayListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    // Other help events, and places without a row, are left to the base class.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return NoCurrentFrameDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Layout l = layoutRow(opt, index);
    QStringList tip;
    if (const QString holiday = day(index.row() + 1).holiday; !holiday.isEmpty())
        tip.append(holiday);
    if (l.cutOff) {
        // The tip starts from the model's whole text, limited to kLongestToolTip, and an ellipsis
        // marks what that limit removed.
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString shown = shownPart(text, kLongestToolTip);
        tip.append(shown.size() < text.size() ? shown + QChar(0x2026) : shown);
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip.join(u'\n'), view->viewport(), option.rect);
    return true;
}

} // namespace kirimo
