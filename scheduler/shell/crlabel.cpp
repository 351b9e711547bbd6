/*
 * Keeps the text as given and shows a copy with each CR turned into LF.
 */
#include "crlabel.h"

namespace kirimo {

CrLabel::CrLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CrLabel::setCrText(const QString &text)
{
    // The null check lets a first, empty text through.
    if (text == m_text && !QLabel::text().isNull())
        return;
    m_text = text;
    QString shown = text;
    shown.replace(QChar(u'\r'), QChar(u'\n'));
    setText(shown);
}

} // namespace kirimo
