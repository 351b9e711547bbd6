#pragma once
#include <QFont>

class QString;

namespace kirimo {

// The skin layouts are made for "ＭＳ Ｐゴシック"; where it is missing,
// pGothic names the first metric-compatible family installed (IPAPGothic on
// Debian), and a font that names "ＭＳ Ｐゴシック" itself is substituted by it.
void installFontSubstitutions();
QFont pGothic(qreal pointSize, bool bold = false);

} // namespace kirimo
