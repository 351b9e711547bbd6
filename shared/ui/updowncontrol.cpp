/*
 * Steps a bounded number with two arrow buttons or the wheel. Clicks and whole wheel notches both
 * end in stepUp() or stepDown(), which change the value through step() and then report the click.
 * Wheel events over a buddy label arrive through the event filter and share the same remainder as
 * those over the control.
 */
#include "shared/ui/updowncontrol.h"

#include <QToolButton>
#include <QWheelEvent>

namespace kirimo {

UpDownControl::UpDownControl(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    const bool horizontal = orientation == Qt::Horizontal;
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    m_down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDownControl::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDownControl::stepDown);
}

void UpDownControl::setRange(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum below the minimum collapses the range: 5 and 3 give 5 to 5.
    m_max = qMax(minimum, maximum);
    // Brings the current value into the new range, emitting valueChanged() if it had to move.
    setValue(m_value);
}

void UpDownControl::setValue(int value)
{
    const int v = qBound(m_min, value, m_max);
    if (v == m_value)
        return;
    m_value = v;
    emit valueChanged(v);
}

void UpDownControl::step(int by)
{
    int v = m_value + by;
    // With a range of 0 to 59, a step up from 59 gives 0 when wrapping; otherwise it stays 59 and
    // valueChanged() is not emitted.
    if (v > m_max)
        v = m_wrap ? m_min : m_max;
    else if (v < m_min)
        v = m_wrap ? m_max : m_min;
    if (v != m_value) {
        m_value = v;
        emit valueChanged(v);
    }
}

void UpDownControl::stepUp()
{
    step(1);
    // Sent even when the value stayed at its limit, and after valueChanged() when it moved.
    emit upClick();
}

void UpDownControl::stepDown()
{
    step(-1);
    emit downClick();
}

void UpDownControl::setBuddy(QWidget *label)
{
    if (label)
        label->installEventFilter(this);
}

void UpDownControl::wheel(QWheelEvent *event)
{
    // Away from the user is up, as on a spin box; a wheel turned sideways
    // (or a horizontal touch pad stroke) counts too.
    const QPoint delta = event->angleDelta();
    // Fine-grained wheels send less than a notch at a time, so the rest is carried over: three
    // deltas of 50 make one step and leave 30.
    m_wheelRest += qAbs(delta.y()) >= qAbs(delta.x()) ? delta.y() : -delta.x();
    event->accept();
    constexpr int notch = 120;
    while (m_wheelRest >= notch) {
        m_wheelRest -= notch;
        stepUp();
    }
    while (m_wheelRest <= -notch) {
        m_wheelRest += notch;
        stepDown();
    }
}

void UpDownControl::wheelEvent(QWheelEvent *event) { wheel(event); }

bool UpDownControl::eventFilter(QObject *watched, QEvent *event)
{
    // Over the label only while the control itself can be used.
    if (event->type() == QEvent::Wheel && watched != this && isVisible() && isEnabled()) {
        wheel(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (m_orientation == Qt::Horizontal) {
        m_down->setGeometry(0, 0, w / 2, h);
        // The second button takes the odd pixel: a width of 17 splits into 8 and 9, with no gap.
        m_up->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        m_up->setGeometry(0, 0, w, h / 2);
        m_down->setGeometry(0, h / 2, w, h - h / 2);
    }
}

} // namespace kirimo
