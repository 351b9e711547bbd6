#pragma once
// The page tabs: a narrow vertical strip whose captions stand one character
// under the other, as Japanese is written in a column, so that six pages fit
// a strip 21 pixels wide.

#include <QTabBar>

namespace kirimo {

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

} // namespace kirimo
