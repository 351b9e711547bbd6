#include "singleinstance.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace kirimo {

QString SingleInstance::keyFor(const QString &dataFolder)
{
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? dataFolder : canonical).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QStringLiteral("kirimo-") + QString::fromLatin1(hash);
}

} // namespace kirimo
