#pragma once
// An up/down control: two arrow buttons that step a whole-number value by 1
// within a range, wrapping from one end to the other or stopping there.
// Holding a button repeats. The mouse wheel steps too, over the control and
// over the label it is bound to. The value is stepped before upClick/downClick
// are sent, so their handlers see the new value.

#include <QWidget>

class QToolButton;

namespace kirimo {

class UpDownControl : public QWidget
{
    Q_OBJECT
public:
    // Horizontal: the down button on the left, the up button on the right.
    // Vertical: the up button above the down button.
    explicit UpDownControl(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The value starts at 0 and is clamped into each new range (sending
    // valueChanged if that moves it).
    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setWrapping(bool wrap) { m_wrap = wrap; }
    bool wrapping() const { return m_wrap; }
    int value() const { return m_value; }
    // Sets the value (clamped to the range) without a click event.
    void setValue(int value);

    // The label that shows the value: the wheel steps over it too.
    void setBuddy(QWidget *label);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

public slots:
    void stepUp();
    void stepDown();

signals:
    void valueChanged(int value);
    void upClick();
    void downClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int by);
    // One step per notch; a fine-grained wheel adds up to notches.
    void wheel(QWheelEvent *event);

    Qt::Orientation m_orientation;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
    bool m_wrap = false;
    int m_wheelRest = 0;
};

} // namespace kirimo
