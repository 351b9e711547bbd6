#pragma once
// The editor's two tab strips. Their tabs have sizes of their own, so no
// text is measured before the window is first shown.

#include <QTabBar>

namespace kirimo {

// The page tabs: a narrow vertical strip whose captions stand one character
// under the other, as Japanese is written in a column, so that six pages fit
// a strip 21 pixels wide.
class VerticalTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit VerticalTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent *event) override;
};

// The element tabs: two tabs of 41 x 17 pixels, drawn small by a style sheet
// (the style's own tabs are larger).
class SmallTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit SmallTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

} // namespace kirimo
