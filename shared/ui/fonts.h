#pragma once
#include <QFont>

namespace kirimo {

// The skin layouts are made for "ＭＳ Ｐゴシック"; where it is missing it is
// mapped to a metric-compatible family (IPAPGothic on Debian).
void installFontSubstitutions();
QFont pGothic(qreal pointSize, bool bold = false);

} // namespace kirimo
