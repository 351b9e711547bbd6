#include "shared/ui/nocurrentframedelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace kirimo {

QString shownPart(const QString &text, qsizetype longest)
{
    if (text.size() <= longest)
        return text;
    // Never half of a surrogate pair.
    const qsizetype cut = text.at(longest - 1).isHighSurrogate() ? longest - 1 : longest;
    return text.left(cut);
}

void NoCurrentFrameDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        option->state &= ~QStyle::State_HasFocus;
    // The style shapes a row's whole text to elide it, at every paint: a row
    // of a megabyte froze the list. No row shows more than this anyway.
    option->text = shownPart(option->text, kLongestShownRow);
}

bool NoCurrentFrameDelegate::isCutOff(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : nullptr;
    if (!style || opt.text.isEmpty())
        return false;
    // A row may be laid out wider than the list; the list shows (and elides
    // to) only what lies within its width.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        const QRect visible(0, opt.rect.top(), view->viewport()->width(), opt.rect.height());
        opt.rect = opt.rect.intersected(visible);
    }
    // The style draws the text inside its text rectangle less a margin on
    // each side, and elides what does not fit there.
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return opt.fontMetrics.horizontalAdvance(opt.text) > room.width() - 2 * margin;
}

bool NoCurrentFrameDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (isCutOff(option, index)) {
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString shown = shownPart(text, kLongestToolTip);
        QToolTip::showText(event->globalPos(), shown.size() < text.size() ? shown + QChar(0x2026) : shown,
                           view->viewport(), option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

} // namespace kirimo
