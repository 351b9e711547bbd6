#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kirimo {

namespace {
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
}

void installFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::hasFamily(kPGothic))
        return;
    QFont::insertSubstitutions(kPGothic, {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                          QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")});
}

QFont pGothic(qreal pointSize, bool bold)
{
    installFontSubstitutions();
    QFont f(kPGothic);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace kirimo
