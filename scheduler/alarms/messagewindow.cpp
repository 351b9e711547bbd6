/*
 * Arranges and paints one message, an optional hint and an optional picture in a borderless
 * window. setMessage() and setHint() both end in layoutMessage(), which fits a plain window to its
 * text but leaves the size alone when there is a picture. loadPicture() sets that size without
 * placing the texts again, so the message has to be set after it.
 */
#include "scheduler/alarms/messagewindow.h"

#include "scheduler/common/appcontext.h"
#include "shared/platform/taskbar.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"
#include "shared/ui/windowplace.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kirimo {

MessageWindow::MessageWindow(const AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_ctx(ctx)
    , m_label(new CrLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The tool window type alone leaves a taskbar button on some panels (XFCE).
    setSkipTaskbar(this, true);
    m_label->setObjectName(QStringLiteral("Lab"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    // Clicks on the text go through to the window, so they reach mousePressEvent() as well.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFont(pGothic(9.75, true));
    resize(200, 100);
}

void MessageWindow::loadPicture()
{
    const QString path = m_ctx.skinPicture(m_ctx.skin.skinS[NoticePicture]);
    m_picture = QPixmap::fromImage(readPicture(path));
    if (m_picture.isNull()) {
        // The plain window keeps the standard colours so the text stays readable.
        m_label->setPalette(QPalette());
        if (m_hint)
            m_hint->setPalette(QPalette());
        return;
    }
    setFixedSize(m_picture.width() + 2 * kFrame, m_picture.height() + 2 * kFrame);
    if (const std::optional<QColor> text = skinColour(m_ctx.skin.skinS[TextColour])) {
        QPalette p = m_label->palette();
        p.setColor(QPalette::WindowText, *text);
        m_label->setPalette(p);
        if (m_hint)
            m_hint->setPalette(p);
    }
}

void MessageWindow::setMessage(const QString &message)
{
    m_label->setCrText(message);
    layoutMessage();
}

QString MessageWindow::message() const { return m_label->crText(); }

void MessageWindow::setHint(const QString &hint)
{
    if (!m_hint) {
        m_hint = new QLabel(this);
        m_hint->setObjectName(QStringLiteral("Labhint"));
        m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        m_hint->setAttribute(Qt::WA_TranslucentBackground);
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hint->setFont(pGothic(9));
        // The hint is made on first use, when loadPicture() may already have coloured the message;
        // later calls of loadPicture() colour both.
        m_hint->setPalette(m_label->palette());
    }
    m_hint->setText(hint);
    layoutMessage();
}

QString MessageWindow::hint() const { return m_hint ? m_hint->text() : QString(); }

void MessageWindow::layoutMessage()
{
    m_label->adjustSize();
    const QSize hint = m_hint ? m_hint->sizeHint() : QSize();
    if (m_picture.isNull()) {
        // A text of 160 by 40 with a hint of 220 by 14 gives a window of 268 by 102. The text then
        // goes to 54, 20 and the hint to a height of 84.
        setFixedSize(qMax(m_label->width(), hint.width()) + 2 * kPlainMargin,
                     m_label->height() + 2 * kPlainMargin + hint.height());
        // A new size leaves the top left corner in place, so a window already shown is centred
        // again.
        if (isVisible())
            centreOnScreen(this);
    }
    m_label->move((width() - m_label->width()) / 2, (height() - m_label->height()) / 3);
    if (m_hint)
        m_hint->setGeometry(0, height() - hint.height() - 4, width(), hint.height());
    update();
}

void MessageWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        // The strip beside the picture in the skin's background colour.
        if (const auto colour = skinColour(m_ctx.skin.skinS[BackgroundColour]))
            p.fillRect(rect(), *colour);
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    p.setPen(palette().color(QPalette::Dark));
    // With a one-pixel pen drawRect() covers one pixel more than the rectangle each way; without
    // the adjustment the right and bottom lines would fall outside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MessageWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}

} // namespace kirimo
