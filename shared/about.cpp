/*
 * Joins fixed lines with the skin's author; join keeps empty entries, so each QString() becomes a
 * blank line, and an empty author leaves "Skin/".
 */
#include "shared/about.h"

#include <QStringList>

namespace kirimo {

QString aboutText(const QString &author)
{
    const QStringList lines{
        QStringLiteral("Kirimo"),
        QStringLiteral("Ver.2.00"),
        QStringLiteral("(C)2026 Kirimo"),
        QStringLiteral("E-Mail : kirimo@example.org"),
        QString(),
        QStringLiteral("https://kirimo.example.org/"),
        QString(),
        QStringLiteral("Skin/") + author,
    };
    return lines.join(QChar(u'\r'));
}

} // namespace kirimo
