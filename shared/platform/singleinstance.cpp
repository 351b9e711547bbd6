#include "shared/platform/singleinstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringDecoder>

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

namespace {
const QByteArray kTrySkinWord = QByteArrayLiteral("try-skin ");
} // namespace

QByteArray SingleInstance::trySkinMessage(const QString &folderName)
{
    return kTrySkinWord + folderName.toUtf8() + '\n';
}

std::optional<QString> SingleInstance::readTrySkinMessage(const QByteArray &message)
{
    if (message.size() > kMaxMessageBytes || !message.startsWith(kTrySkinWord) || !message.endsWith('\n'))
        return std::nullopt;
    const QByteArray raw = message.mid(kTrySkinWord.size(), message.size() - kTrySkinWord.size() - 1);
    if (raw.isEmpty() || raw.size() > 255)
        return std::nullopt;
    for (const char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\')
            return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(raw);
    if (utf8.hasError() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

} // namespace kirimo
