/*
 * Paints the small controls of the side panel from their current state. A setter stores the new
 * colour or picture, and the paint event that follows turns it into pixels, so nothing drawn is
 * kept between paints. Captions and file names are fitted to the width at paint time, which leaves
 * text() whole for its readers and for the tool tip. A box without a picture falls back to the
 * shared dashed outline.
 */
#include "skin-editor/sidewidgets.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace kirimo {

void paintMissingPicture(QWidget *widget)
{
    QPainter p(widget);
    p.setPen(QPen(QColor(200, 40, 40), 1, Qt::DashLine));
    // A one-pixel outline reaches one pixel past the rectangle's size, so it is shrunk by one to
    // keep the right and bottom edges visible.
    p.drawRect(widget->rect().adjusted(0, 0, -1, -1));
}

ColourBox::ColourBox(QWidget *parent)
    : PictureBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ColourBox::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ColourBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_colour.isValid())
        p.fillRect(rect(), m_colour);
    else
        p.fillRect(rect(), QBrush(palette().color(QPalette::Mid), Qt::BDiagPattern));
    // A sunken edge, so a colour like the panel's own still shows as a box.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    // Both light lines start at 1, leaving the top-right and bottom-left corner pixels to the dark
    // edge.
    p.drawLine(1, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 1, width() - 1, height() - 1);
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QFont f = font();
    const int needed = QFontMetrics(f).horizontalAdvance(text());
    // Text 80 wide in a label of 60 gets a stretch of 75; at 120 the result of 50 is raised to 60,
    // so the end may still be cut off. The test also keeps the divisor above zero.
    if (needed > width())
        f.setStretch(qMax(60, 100 * width() / needed));
    QPainter p(this);
    p.setFont(f);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(rect(), int(alignment()) | Qt::TextSingleLine, text());
}

FileNameLabel::FileNameLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // paintEvent() draws only the text, so the white has to come from this automatic fill with the
    // Window colour.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

bool FileNameLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !text().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void FileNameLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect r = rect().adjusted(2, 0, -2, 0);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
}

IconBox::IconBox(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::NoFrame);
    setMargin(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void IconBox::setPicture(const QPixmap &picture)
{
    setPixmap(picture);
    // The size is in logical pixels: 48 x 48 at a device pixel ratio of 2 gives 24 x 24. A null
    // picture has no size, so a fixed one leaves room for the outline.
    resize(picture.isNull() ? QSize(24, 24) : picture.deviceIndependentSize().toSize());
}

void IconBox::paintEvent(QPaintEvent *event)
{
    if (!pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    paintMissingPicture(this);
}

void IconBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Accepted whatever the button, so a double click that emits nothing does not pass on to the
    // parent either.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace kirimo
