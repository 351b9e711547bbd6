#pragma once
// Qt's own texts (the buttons of its message boxes, its file and colour
// dialogs) in the user's language, from Qt's translations (on Debian the
// package qt6-translations-l10n). Without one for the language Qt speaks
// English, as before.

#include <QLocale>

namespace kirimo {

// Installs Qt's translation for `locale` into the application; false when
// there is none (the C locale, English, or the package missing).
bool installQtTranslations(const QLocale &locale = QLocale::system());

} // namespace kirimo
