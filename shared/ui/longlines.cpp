#include "shared/ui/longlines.h"

namespace kirimo {

bool isWrapPoint(QChar ch)
{
    const char16_t c = ch.unicode();
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\x3000' || (c >= u'\x3041' && c <= u'\x30FA')
           || (c >= u'\x3400' && c <= u'\x9FFF') || (c >= u'\xF900' && c <= u'\xFAFF');
}

bool hasOverlongWord(QStringView text, qsizetype longest)
{
    if (text.size() <= longest)
        return false;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (isWrapPoint(c))
            run = 0;
        else if (++run > longest)
            return true;
    }
    return false;
}

void setWrappedText(QPlainTextEdit *box, const QString &text)
{
    // Set before the text, so the text is laid out once, in the right mode.
    box->setWordWrapMode(hasOverlongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setPlainText(text);
}

} // namespace kirimo
