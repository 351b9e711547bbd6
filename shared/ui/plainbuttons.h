#pragma once
// The plain buttons that stand in for a skin's missing button pictures: their
// captions, and the strip below the background where they go in rows, so
// that every panel and the window buttons stay reachable on a skin still
// being made. Kirimo shows them; Tailora's replica draws the same strip.

#include <QPoint>
#include <QRect>
#include <QString>

namespace kirimo {

// Captions (and Kirimo's tooltips) of the five panel buttons, and of the
// minimise and close buttons.
QString plainPanelCaption(int panel);
QString plainMinimiseCaption();
QString plainCloseCaption();

constexpr int kPlainButtonHeight = 24;

// Places buttons in rows on a strip that starts below `top` (the window's
// height without the strip) in a window `width` wide, one pixel apart.
class PlainButtonStrip
{
public:
    PlainButtonStrip(int width, int top);
    // The place of the next button of this width.
    QRect place(int buttonWidth);
    // The window's height with the strip.
    int bottom() const { return m_bottom; }

private:
    int m_width;
    QPoint m_flow;
    int m_bottom;
};

} // namespace kirimo
