#pragma once
// An item delegate that draws no focus frame around a current row that is not
// selected: such a row (row 0 before any click) looks chosen, yet the commands
// that act on the selected row would not touch it. A row cut off with "…"
// shows its whole text as a tool tip (up to kLongestToolTip characters).

#include <QStyledItemDelegate>

namespace kirimo {

// More than any row or tool tip can show; what lies beyond is not laid out.
inline constexpr qsizetype kLongestShownRow = 2048;
inline constexpr qsizetype kLongestToolTip = 4096;
// The first `longest` characters of `text` (one fewer rather than half a
// surrogate pair).
QString shownPart(const QString &text, qsizetype longest);

class NoCurrentFrameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public so that the rule can be checked without painting.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    // Whether the row's text is wider than the room it is drawn in.
    bool isCutOff(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace kirimo
