#pragma once
#include <QFont>

class QString;

namespace kirimo {

// The skin layouts are made for "ＭＳ Ｐゴシック"; where it is missing,
// pGothic names the first metric-compatible family installed (IPAPGothic on
// Debian), and a font that names "ＭＳ Ｐゴシック" itself is substituted by it.
void installFontSubstitutions();
// Starts fontconfig's set-up (reading its configuration and font caches, the
// largest part of a start) on a thread of its own, to run while the
// application object is made; the first font asked for waits for it.
void startFontSetUp();
QFont pGothic(qreal pointSize, bool bold = false);
// The schedule book's month number: 36 point, condensed where the
// substitute's "12" would reach the year label, 55 pixels on (the layouts
// are made for the narrow digits of "ＭＳ Ｐゴシック").
QFont monthNumberFont();

} // namespace kirimo
