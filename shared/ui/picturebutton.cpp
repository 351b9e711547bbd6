/*
 * Shows pictures read from files as labels and turns mouse and key input into signals. The base
 * box reports a click when a left press is followed by a release inside it; the button instead
 * swaps between two pictures as the pointer moves and signals on release. Enter and Space go
 * through the virtual activateByKey(), so each class emits its own signal. Focus changes repaint
 * the box and the boxes that share its mark.
 */
#include "shared/ui/picturebutton.h"

#include "shared/skin.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace kirimo {

PictureBox::PictureBox(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::NoFrame);
    setMargin(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(0, 0);
}

bool PictureBox::loadPicture(const QString &path)
{
    const QPixmap pix = QPixmap::fromImage(readPicture(path));
    setPixmap(pix);
    resize(pix.size());
    return !pix.isNull();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal goes out, so the next click needs a press of its own.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void PictureBox::setKeyboardReachable() { setFocusPolicy(Qt::TabFocus); }

void PictureBox::shareFocusMark(PictureBox *over)
{
    over->setFocusPolicy(Qt::NoFocus);
    // With the proxy, hasFocus() on `over` answers for this box, which is what makes its
    // paintEvent() draw the mark. The focus events themselves still come only here.
    over->setFocusProxy(this);
    m_sharers.append(over);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is left out so that a key held down acts once.
    if (!event->isAutoRepeat()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        event->accept();
        activateByKey();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
    // Sharers get no focus event of their own, so without this their mark would appear or vanish
    // only at some later repaint.
    for (PictureBox *b : std::as_const(m_sharers))
        b->update();
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
    for (PictureBox *b : std::as_const(m_sharers))
        b->update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Dark dashes on a light line: seen on a light skin and a dark one.
    QPainter p(this);
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's size: in a 20 by 20
    // box the lines run from pixel 1 to 18, one pixel clear of every edge.
    const QRect r = rect().adjusted(1, 1, -2, -2);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(r);
}

PictureButton::PictureButton(QWidget *parent)
    : PictureBox(parent)
{}

void PictureButton::setPictures(const QString &normalPath, const QString &pressedPath)
{
    m_normal = normalPath;
    m_pressed = pressedPath;
    showPicture(false);
}

void PictureButton::showPicture(bool pressed)
{
    m_showsPressed = pressed;
    const QPixmap pix = QPixmap::fromImage(readPicture(pressed ? m_pressed : m_normal));
    setPixmap(pix);
    // The button keeps the size of its normal picture, as placed by the skin.
    if (!pressed)
        resize(pix.size());
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && insideForPress(p.x(), p.y(), width(), height()))
        showPicture(true);
    event->accept();
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (leftTheButton(p.x(), p.y(), width(), height())) {
        // Checked first because showPicture() reads a file, which must not happen at each mouse
        // move.
        if (m_showsPressed)
            showPicture(false);
    } else if (event->buttons() & Qt::LeftButton) {
        if (!m_showsPressed)
            showPicture(true);
    }
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    event->accept();
    if (event->button() == Qt::LeftButton && insideForPress(p.x(), p.y(), width(), height())) {
        // Back to the normal picture first, so that handlers of activated() find the button
        // released.
        showPicture(false);
        emit activated();
    }
}

} // namespace kirimo
