#pragma once
#include <QString>

namespace kirimo {
// The eight-line About text, lines joined by single CR characters.
QString aboutText(const QString &author);
} // namespace kirimo
