#include "shared/skin.h"

#include "shared/packagefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QPalette>
#include <QScopeGuard>
#include <QScreen>
#include <QtEndian>

#include <limits>
#include <mutex>
#include <optional>

#include <cmath>

namespace kirimo {

QString skinNameWithSeparator(const QString &folderName)
{
    return folderName.isEmpty() ? QString() : folderName + QLatin1Char('\\');
}

QString skinFolderName(const QString &skinName)
{
    QString n = skinName;
    while (n.endsWith(QLatin1Char('\\')) || n.endsWith(QLatin1Char('/')))
        n.chop(1);
    return n;
}

QString skinFolder(const QString &skinRoot, const QString &skinName)
{
    return skinRoot + skinFolderName(skinName) + QLatin1Char('/');
}

bool isBarePictureName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        return false;
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    // A drive letter ("C:x.bmp") also names another folder on Windows.
    if (fileName.contains(QLatin1Char(':')))
        return false;
    return !fileName.contains(QChar(u'\0'));
}

QString skinFilePath(const QString &skinRoot, const QString &skinName, const QString &fileName)
{
    if (!isBarePictureName(fileName) || skinFolderName(skinName).isEmpty())
        return {};
    return skinFolder(skinRoot, skinName) + fileName;
}

namespace {
// What the pictures of each package folder take once decoded, by file name:
// a picture read again (a button's pressed picture, the editor's every
// preview) counts once, at its latest size.
struct PictureBudgets {
    std::mutex mutex;
    QHash<QString, QHash<QString, qint64>> byFolder;
};

PictureBudgets &budgets()
{
    static PictureBudgets b;
    return b;
}

qint64 decodedBytes(QSize size) { return qint64(qMax(0, size.width())) * qMax(0, size.height()) * 4; }

// Takes `bytes` for `path` out of its package's budget; false (and nothing
// taken) when the package's pictures would then exceed it.
bool charge(const QString &path, qint64 bytes)
{
    const QFileInfo info(path);
    PictureBudgets &b = budgets();
    const std::lock_guard<std::mutex> lock(b.mutex);
    QHash<QString, qint64> &files = b.byFolder[info.absolutePath()];
    qint64 others = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() != info.fileName())
            others += it.value();
    }
    if (others + bytes > kPackagePictureBudget)
        return false;
    files.insert(info.fileName(), bytes);
    return true;
}

// A picture over the size cap, or over what its package may still take, is
// not decoded: its header gives its size.
QImage readCapped(QImageReader &reader, const QString &path)
{
    reader.setAllocationLimit(int(qint64(kPictureMaxSide) * kPictureMaxSide * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.width() > kPictureMaxSide || size.height() > kPictureMaxSide)
        return {};
    if (size.isValid() && !charge(path, decodedBytes(size)))
        return {};
    QImage image = reader.read();
    if (image.width() > kPictureMaxSide || image.height() > kPictureMaxSide)
        return {};
    // A header that gave no size, or another one than the picture has.
    if (!image.isNull() && image.size() != size && !charge(path, decodedBytes(image.size())))
        return {};
    return image;
}
quint32 littleEndian32(const uchar *p) { return p[0] | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

// The pictures of a skin are nearly always plain 24-bit Windows bitmaps.
// Qt's general reader spends ten times what this one pass does on them (most
// of all on the background, before the window can first show). The image is
// the one Qt makes; anything else (a palette, bit fields, compression, a
// short file) gives nullopt and is Qt's to read.
std::optional<QImage> readPlainBitmap(QFile &file, const QString &path)
{
    constexpr int kHeaders = 14 + 40;
    const qint64 fileSize = file.size();
    if (fileSize < kHeaders)
        return std::nullopt;
    // Mapped, not read: the pixels go once from the file's pages to the image.
    uchar *const mapped = file.map(0, fileSize);
    if (!mapped)
        return std::nullopt;
    const auto unmap = qScopeGuard([&] { file.unmap(mapped); });
    const uchar *h = mapped;
    const quint32 pixelsAt = littleEndian32(h + 10);
    const auto width = qint32(littleEndian32(h + 18));
    const auto height = qint32(littleEndian32(h + 22));
    if (h[0] != 'B' || h[1] != 'M' || littleEndian32(h + 14) != 40 || (h[26] | h[27] << 8) != 1
        || (h[28] | h[29] << 8) != 24 || littleEndian32(h + 30) != 0 || pixelsAt < kHeaders || width <= 0 || height == 0
        || height == std::numeric_limits<qint32>::min())
        return std::nullopt;
    // A bottom-up picture (the usual kind) has a positive height.
    const int rows = height < 0 ? -height : height;
    if (width > kPictureMaxSide || rows > kPictureMaxSide)
        return QImage();
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    if (qint64(pixelsAt) + stride * rows > fileSize)
        return std::nullopt;
    if (!charge(path, decodedBytes(QSize(width, rows))))
        return QImage();
    QImage image(width, rows, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    for (int y = 0; y < rows; ++y) {
        const uchar *in = h + pixelsAt + stride * (height < 0 ? y : rows - 1 - y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Blue, green, red as the low three bytes of a 4-byte read: qRgb's
        // order. Four pixels come from three reads at a time; the row's last
        // pixel is read by bytes (its fourth may lie past the file's end).
        int x = 0;
        for (; x + 4 <= width - 1; x += 4, in += 12) {
            const auto w0 = qFromLittleEndian<quint32>(in);
            const auto w1 = qFromLittleEndian<quint32>(in + 4);
            const auto w2 = qFromLittleEndian<quint32>(in + 8);
            out[x] = 0xff000000u | (w0 & 0xffffffu);
            out[x + 1] = 0xff000000u | w0 >> 24 | (w1 & 0xffffu) << 8;
            out[x + 2] = 0xff000000u | w1 >> 16 | (w2 & 0xffu) << 16;
            out[x + 3] = 0xff000000u | w2 >> 8;
        }
        for (; x < width - 1; ++x, in += 3)
            out[x] = 0xff000000u | (qFromLittleEndian<quint32>(in) & 0xffffffu);
        out[x] = qRgb(in[2], in[1], in[0]);
    }
    image.setDotsPerMeterX(qint32(littleEndian32(h + 38)));
    image.setDotsPerMeterY(qint32(littleEndian32(h + 42)));
    return image;
}
} // namespace

QImage readPicture(const QString &path)
{
    QFile file;
    if (!openPackageFile(path, file) || file.size() > kPictureMaxBytes)
        return {};
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "bmp") {
        if (std::optional<QImage> image = readPlainBitmap(file, path))
            return *image;
    }
    if (!suffix.isEmpty()) {
        // Without this Qt asks every installed image plugin about the file.
        QImageReader byName(&file, suffix);
        byName.setAutoDetectImageFormat(false);
        QImage image = readCapped(byName, path);
        if (!image.isNull())
            return image;
        file.seek(0);
    }
    QImageReader byContent(&file);
    return readCapped(byContent, path);
}

QString oversizeBackground(const QString &fileName, QSize size)
{
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    const QSize room = screen->size();
    // The window is the background plus a 2-pixel strip.
    if (size.width() + 2 <= room.width() && size.height() + 2 <= room.height())
        return {};
    return QStringLiteral("背景画像「%1」（%2×%3）は画面（%4×%5）より大きいため、使えません。")
        .arg(fileName)
        .arg(size.width())
        .arg(size.height())
        .arg(room.width())
        .arg(room.height());
}

std::optional<qint16> parseSkinNumber(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Rounding to nearest, an exact half to the even neighbour.
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return qint16(r);
}

QString formatSkinNumber(qint16 value)
{
    return (value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value)) + QLatin1Char(' ');
}

namespace {
// What the reader takes of set.ini's first bytes: its first 76 lines, without
// a line that the byte cap cuts.
QByteArray setIniHead(QByteArray bytes)
{
    qsizetype end = 0;
    for (int line = 0; line < kSetIniLines; ++line) {
        const qsizetype lf = bytes.indexOf('\n', end);
        if (lf < 0 || lf >= kSetIniMaxBytes) {
            if (bytes.size() > kSetIniMaxBytes)
                bytes.truncate(end);
            return bytes;
        }
        end = lf + 1;
    }
    bytes.truncate(end);
    return bytes;
}
} // namespace

bool loadSkin(const QString &setIniPath, SkinModel &model, SkinReadReport *report)
{
    if (report)
        *report = SkinReadReport{};
    // One byte over the cap tells whether the file goes on.
    const std::optional<QByteArray> bytes = readPackageFile(setIniPath, kSetIniMaxBytes + 1);
    if (!bytes)
        return false;
    skinFromLines(linesFromBytes(setIniHead(*bytes)), model, report);
    return true;
}

void skinFromLines(const QStringList &l, SkinModel &model, SkinReadReport *report)
{
    if (report) {
        report->opened = true;
        report->lines = int(qMin<qsizetype>(l.size(), kSetIniLines));
    }
    int at = 0;
    auto next = [&]() -> std::optional<QString> {
        if (at >= l.size() || at >= kSetIniLines)
            return std::nullopt;
        return l.at(at++);
    };
    if (auto s = next())
        model.backPicture = *s;
    for (int slot = 0; slot < kSkinXYSlots; ++slot) {
        const auto s = next();
        if (!s)
            break;
        if (const auto v = parseSkinNumber(*s))
            model.skinXY[slot] = *v;
        else if (report)
            report->badNumbers.append({skinXYLine(slot), *s});
    }
    for (int slot = 0; slot < kSkinSStored; ++slot) {
        const auto s = next();
        if (!s)
            break;
        model.skinS[slot] = *s;
    }
}

QByteArray skinFileBytes(const SkinModel &model)
{
    QStringList lines;
    lines.reserve(kSetIniLines);
    lines.append(model.backPicture);
    for (qint16 v : model.skinXY)
        lines.append(formatSkinNumber(v));
    for (int slot = 0; slot < kSkinSStored; ++slot)
        lines.append(model.skinS[slot]);
    return encodeLines(lines);
}

WriteResult saveSkin(const QString &setIniPath, const SkinModel &model)
{
    return writeBytes(setIniPath, skinFileBytes(model));
}

QStringList listSkins(const QString &skinRoot)
{
    QStringList names;
    QDirIterator it(skinRoot, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isDir() || info.fileName().startsWith(QLatin1Char('.')))
            continue;
        names.append(info.fileName());
    }
    return names;
}

std::optional<qint32> parseColourNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < qlonglong(INT32_MIN) || v > qlonglong(UINT32_MAX))
        return std::nullopt;
    return qint32(quint32(v));
}

namespace {
// Windows' default system colours, for indexes without a palette role here.
constexpr QRgb kSystemDefaults[31] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0,
};

QColor systemColour(int index)
{
    const bool havePalette = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (havePalette) {
        const QPalette pal = QGuiApplication::palette();
        switch (index) {
        case 5:
            return pal.color(QPalette::Base); // window background
        case 8:
            return pal.color(QPalette::Text); // window text
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button); // button face
        case 16:
            return pal.color(QPalette::Dark); // button shadow
        case 17:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 20:
            return pal.color(QPalette::Light); // button highlight
        case 21:
            return pal.color(QPalette::Shadow);
        case 22:
            return pal.color(QPalette::Midlight);
        case 23:
            return pal.color(QPalette::ToolTipText);
        case 24:
            return pal.color(QPalette::ToolTipBase);
        default:
            break;
        }
    }
    if (index >= 0 && index < int(std::size(kSystemDefaults)))
        return QColor(kSystemDefaults[index]);
    return QColor(Qt::black);
}
} // namespace

QColor colourFromNumber(qint32 number)
{
    const quint32 u = quint32(number);
    if (u & 0x80000000u)
        return systemColour(int(u & 0xFF));
    // Only the low three bytes carry the colour.
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

qint32 colourNumber(const QColor &colour)
{
    return qint32(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}

std::optional<QColor> skinColour(const QString &slotText)
{
    const auto n = parseColourNumber(slotText);
    if (!n)
        return std::nullopt;
    return colourFromNumber(*n);
}

} // namespace kirimo
