/*
 * Keeps the caller's text with its CRs in m_text and hands QLabel a copy with LF in their place.
 * Without a line pitch, QLabel measures and paints that copy. With one, sizeHint and paintEvent
 * both split m_text at CR and step down from the origin by the pitch, so the two must stay in
 * agreement.
 */
#include "shared/ui/crlabel.h"

#include <QPainter>

namespace kirimo {

CrLabel::CrLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CrLabel::setCrText(const QString &text)
{
    // QLabel's text is null until one is set, so a first call with an empty text still goes
    // through.
    if (text == m_text && !QLabel::text().isNull())
        return;
    m_text = text;
    QString shown = text;
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    setText(shown);
}

void CrLabel::setLinePitch(int pixels)
{
    m_linePitch = qMax(0, pixels);
    updateGeometry();
    update();
}

void CrLabel::setLineOrigin(QPoint origin)
{
    m_origin = origin;
    updateGeometry();
    update();
}

QSize CrLabel::sizeHint() const
{
    if (m_linePitch <= 0)
        return QLabel::sizeHint();
    const QStringList lines = m_text.split(QChar(u'\r'));
    int w = 0;
    for (const QString &l : lines)
        w = qMax(w, fontMetrics().horizontalAdvance(l));
    // Three lines at pitch 12 from origin (4, 2) need a height of 2 + 3 * 12 = 38.
    return QSize(m_origin.x() + w, m_origin.y() + int(lines.size()) * m_linePitch);
}

void CrLabel::paintEvent(QPaintEvent *event)
{
    if (m_linePitch <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    const QStringList lines = m_text.split(QChar(u'\r'));
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect r(m_origin.x(), m_origin.y() + i * m_linePitch, width() - m_origin.x(), m_linePitch);
        p.drawText(r, int(h ? h : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(i));
    }
}

} // namespace kirimo
