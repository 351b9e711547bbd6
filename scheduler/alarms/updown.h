#pragma once
// An up/down arrow pair bound to a number, as the spinners beside the hour,
// minute and hourglass labels: the label shows the value, the arrows change it.

#include <QWidget>

class QToolButton;

namespace kirimo {

class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, bool wrap, QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    void stepUp();
    void stepDown();

signals:
    void valueChanged(int value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(int delta);

    int m_minimum;
    int m_maximum;
    bool m_wrap;
    int m_value;
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace kirimo
