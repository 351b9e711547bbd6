/*
 * Copies the text in one pass, turning each line break into a blank. The output never outgrows the
 * input, so the reserved size is enough.
 */
#include "shared/linebreaks.h"

namespace kirimo {

QString withoutLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'\r':
            // The bounds test lets a CR end the text.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i; // CR LF is one break
            Q_FALLTHROUGH();
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\u0085':
        case u'\u2028':
        case u'\u2029':
            out.append(u' ');
            break;
        default:
            out.append(text.at(i));
        }
    }
    return out;
}

} // namespace kirimo
