#include "skin-editor/tabbars.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace kirimo {

namespace {
constexpr int kStripWidth = 21;
constexpr int kTabPadding = 10; // above and below a caption, together
// One character a line, at the pitch of the 9-point UI font, so that every
// tab has the same place on every machine.
constexpr int kCharacterPitch = 12;
} // namespace

VerticalTabBar::VerticalTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setShape(QTabBar::RoundedWest);
    setExpanding(false);
    setUsesScrollButtons(false);
    setDrawBase(false);
    setElideMode(Qt::ElideNone);
}

QSize VerticalTabBar::tabSizeHint(int index) const
{
    // Latin letters ("ToDo") also stand one under the other.
    return QSize(kStripWidth, int(tabText(index).size()) * kCharacterPitch + kTabPadding);
}

void VerticalTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    const int pitch = kCharacterPitch;
    // The selected tab last, so that its raised shape lies over its neighbours.
    QList<int> order;
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            order.append(i);
    }
    if (currentIndex() >= 0)
        order.append(currentIndex());
    for (int i : order) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        const QString caption = opt.text;
        opt.text.clear();
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        p.setPen(palette().color(isEnabled() && isTabEnabled(i) ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        const QRect r = tabRect(i);
        int y = r.top() + (r.height() - int(caption.size()) * pitch) / 2;
        for (const QChar c : caption) {
            const QRect cell(r.left(), y, r.width(), pitch);
            if (c == QChar(u'ー')) {
                // In a column the long-vowel mark runs down, not across.
                p.save();
                p.translate(cell.center() + QPointF(0.5, 0.5));
                p.rotate(90);
                p.drawText(QRect(-cell.height() / 2, -cell.width() / 2, cell.height(), cell.width()), Qt::AlignCenter,
                           QString(c));
                p.restore();
            } else {
                p.drawText(cell, Qt::AlignCenter, QString(c));
            }
            y += pitch;
        }
    }
}

SmallTabBar::SmallTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setExpanding(false);
    setUsesScrollButtons(false);
    setDrawBase(false);
    setElideMode(Qt::ElideNone);
    setStyleSheet(
        QStringLiteral("QTabBar::tab { width: 40px; height: 16px; padding: 0px; margin-right: 1px;"
                       " border: 1px solid palette(mid); border-bottom: none;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); }"
                       "QTabBar::tab:selected { background: palette(base); }"
                       "QTabBar::tab:!selected { margin-top: 2px; height: 14px; }"));
}

QSize SmallTabBar::tabSizeHint(int) const { return QSize(41, 17); }

} // namespace kirimo
