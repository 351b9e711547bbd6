#pragma once
#include <QFont>

class QIcon;
class QString;

namespace kirimo {

// The skin layouts are made for "ＭＳ Ｐゴシック"; where it is missing,
// pGothic names the first metric-compatible family installed (IPAPGothic on
// Debian), and a font that names "ＭＳ Ｐゴシック" itself is substituted by it.
void installFontSubstitutions();
QFont pGothic(qreal pointSize, bool bold = false);

// What both programs set once the application object exists: name, desktop
// file name (tray hosts and docks find the icon and menu entry by it), icon,
// Qt's own texts in the user's language, and the substitute font at 9 pt for everything (the layouts are made for it;
// one family keeps a single font file loaded). Qt's image pool gets one
// thread: a few skin pictures need no more, and each costs memory for good.
void setUpApplication(const QString &name, const QString &desktopFileName, const QIcon &icon);

} // namespace kirimo
