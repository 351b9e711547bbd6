/*
 * Holds a number within bounds and changes it by two arrow buttons. Clicks run through step(),
 * which goes round or stops at the ends, and then setValue(), which stores the number and emits
 * valueChanged() if it differs.
 */
#include "updown.h"

#include <QToolButton>
#include <algorithm>

namespace kirimo {

UpDown::UpDown(int minimum, int maximum, bool wrap, QWidget *parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_wrap(wrap), m_value(minimum),
      m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
    resize(17, 28);
}

void UpDown::setValue(int value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    const bool changed = value != m_value;
    // Stored before the signal, so a slot that calls value() gets the new number.
    m_value = value;
    if (changed)
        emit valueChanged(m_value);
}

void UpDown::stepUp() { step(1); }
void UpDown::stepDown() { step(-1); }

void UpDown::step(int delta)
{
    int next = m_value + delta;
    // With 0 to 23, 23 + 1 gives 0 when wrapping; otherwise it stays 23 and no signal goes out.
    if (next > m_maximum)
        next = m_wrap ? m_minimum : m_maximum;
    else if (next < m_minimum)
        next = m_wrap ? m_maximum : m_minimum;
    setValue(next);
}

void UpDown::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace kirimo
