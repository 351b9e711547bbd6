/*
 * Names a data folder's lock and packs and unpacks the bytes one start sends another. A line from
 * trySkinMessage goes through request, and is undone by readRequest, then readTrySkinMessage. Both
 * readers check what they are given again, and nothing here keeps state between calls.
 */
#include "shared/platform/singleinstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringDecoder>

namespace kirimo {

QString SingleInstance::keyFor(const QString &dataFolder)
{
    // Empty for a folder that does not exist; the path is then hashed as given.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? dataFolder : canonical).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QStringLiteral("kirimo-") + QString::fromLatin1(hash);
}

namespace {
const QByteArray kTrySkinWord = QByteArrayLiteral("try-skin ");
const QByteArray kTokenWord = QByteArrayLiteral("launch-token ");
} // namespace

bool SingleInstance::isLaunchToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > 255)
        return false;
    for (const char c : token) {
        // Bytes from 0x80 up fail either way: they are negative where char is signed, and above
        // 0x7F where it is not.
        if (c <= 0x20 || c >= 0x7F)
            return false;
    }
    return true;
}

QByteArray SingleInstance::request(const QByteArray &message, const QByteArray &launchToken)
{
    return isLaunchToken(launchToken) ? kTokenWord + launchToken + '\n' + message : message;
}

std::pair<QByteArray, QByteArray> SingleInstance::readRequest(const QByteArray &request)
{
    // A valid token holds no newline, so the first one ends it: in "launch-token ab\ntry-skin x\n"
    // end is 15 and the token is the 2 bytes from 13.
    const qsizetype end = request.indexOf('\n');
    if (!request.startsWith(kTokenWord) || end < 0)
        return {request, {}};
    const QByteArray token = request.mid(kTokenWord.size(), end - kTokenWord.size());
    return {request.mid(end + 1), isLaunchToken(token) ? token : QByteArray()};
}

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
        // Unsigned, so that UTF-8 bytes from 0x80 up pass as part of a name.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\')
            return std::nullopt;
    }
    // Stateless makes a sequence cut off at the end an error, not input to be continued.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(raw);
    if (utf8.hasError() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

} // namespace kirimo
