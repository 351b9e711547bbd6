// Writes the program folder's assets into a staged program folder: the alarm
// sounds and start-up tune, the first-start settings file, the shipped skins,
// the help files and the programs' icons. Run at build time.
//
//   assetgen STAGE_DIR HELP_SOURCE_DIR DEFAULTS_DIR
//
// DEFAULTS_DIR gets what only the install rules use: a pristine settings
// file, the icons at the icon theme's sizes and `layout.cmake`, the names of
// the data folder and its files for the install rules.
//
// A file whose bytes are already right is left untouched, so rebuilds do not
// change time stamps. An existing settings file is never replaced: it holds
// the choices of whoever ran the staged program.

#include "shared/appicon.h"
#include "shared/datafolder.h"
#include "shared/skin.h"
#include "shared/textfile.h"
#include "tools/audiobytes.h"
#include "tools/bmpbytes.h"
#include "tools/skinart.h"
#include "tools/sounds.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

using namespace kirimo;
using namespace kirimo::assets;

namespace {

int failures = 0;

void fail(const QString &what)
{
    QTextStream(stderr) << "assetgen: " << what << '\n';
    ++failures;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo::exists(path) && fileBytes(path) == bytes)
        return;
    const WriteResult r = writeBytes(path, bytes);
    if (!r)
        fail(path + QStringLiteral(": ") + r.error);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        fail(QStringLiteral("cannot encode a %1 picture").arg(QString::fromLatin1(format)));
    return bytes;
}

bool makeFolder(const QString &path)
{
    if (QDir().mkpath(path))
        return true;
    fail(QStringLiteral("cannot create ") + path);
    return false;
}

QStringList firstStartSettings()
{
    // sound, skin for the next start, start minimised, two unused options
    return {alarmSoundFileNames()[0], skinNameWithSeparator(standardTheme().name), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0")};
}

void writeData(const QString &stage, const QString &defaults)
{
    const QString data = folderBeside(stage, kDataFolderName);
    if (!makeFolder(data))
        return;
    const auto &sounds = alarmSoundFileNames();
    put(data + sounds[0], riffWave(beepSound(), kSampleRate));
    put(data + sounds[1], riffWave(pianoSound(), kSampleRate));
    put(data + sounds[2], riffWave(paSound(), kSampleRate));
    put(data + kNoticeTuneFileName, standardMidiFile(chimeTune()));

    const QString settings = data + kSettingsFileName;
    if (!QFileInfo::exists(settings)) {
        const WriteResult r = writeLines(settings, firstStartSettings());
        if (!r)
            fail(settings + QStringLiteral(": ") + r.error);
    }
    // a pristine copy for installing where no settings file exists yet
    if (makeFolder(defaults))
        put(defaults + QLatin1Char('/') + kSettingsFileName, encodeLines(firstStartSettings()));
}

// The sizes an icon theme looks for; each one drawn at its size, not scaled.
void writeThemeIcons(const QString &defaults)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/icons/%2x%2/").arg(defaults).arg(size);
        if (!makeFolder(folder))
            return;
        put(folder + QStringLiteral("kirimo.png"), encoded(programIconImage(size), "PNG"));
        put(folder + QStringLiteral("tailora.png"), encoded(editorIconImage(size), "PNG"));
    }
}

QString cmakeString(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    s.replace(QLatin1Char('$'), QStringLiteral("\\$"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The install rules read the names from here, so that they are spelt once.
void writeLayout(const QString &defaults, const QStringList &skins)
{
    const QStringList lines{
        QStringLiteral("# Written by assetgen: the program folder's names, for the install rules."),
        QStringLiteral("set(KIRIMO_DATA_FOLDER_NAME %1)").arg(cmakeString(kDataFolderName)),
        QStringLiteral("set(KIRIMO_SKIN_ROOT_NAME %1)").arg(cmakeString(kSkinRootName)),
        QStringLiteral("set(KIRIMO_SETTINGS_FILE_NAME %1)").arg(cmakeString(kSettingsFileName)),
        QStringLiteral("set(KIRIMO_SEED_FILE_NAMES %1)").arg(cmakeString(seedFileNames().join(QLatin1Char(';')))),
        QStringLiteral("set(KIRIMO_SHIPPED_SKINS %1)").arg(cmakeString(skins.join(QLatin1Char(';')))),
    };
    put(defaults + QStringLiteral("/layout.cmake"), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

void writeSkin(const QString &stage, const Theme &theme)
{
    const QString folder = skinFolder(skinRoot(stage), skinNameWithSeparator(theme.name));
    if (!makeFolder(folder))
        return;
    const SkinPackage pkg = drawSkin(theme);
    for (const auto &[name, image] : pkg.pictures)
        put(folder + name, encoded(image, "BMP"));
    put(folder + pkg.trayName, bmpWithAlpha(pkg.tray));

    const QString setIni = folder + kSetIniFileName;
    if (fileBytes(setIni) != skinFileBytes(pkg.model)) {
        const WriteResult r = saveSkin(setIni, pkg.model);
        if (!r)
            fail(setIni + QStringLiteral(": ") + r.error);
    }
}

void writeHelp(const QString &stage, const QString &helpSource)
{
    const struct {
        const char *source;
        QString target;
    } files[] = {
        {"kirimo-help.txt", QStringLiteral("ヘルプ.txt")},
        {"skin-help.txt", QStringLiteral("スキンヘルプ.txt")},
    };
    for (const auto &f : files) {
        const QString from = helpSource + QLatin1Char('/') + QLatin1String(f.source);
        const QByteArray text = fileBytes(from);
        if (text.isEmpty()) {
            fail(QStringLiteral("missing help source ") + from);
            continue;
        }
        put(stage + QLatin1Char('/') + f.target, text);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: assetgen STAGE_DIR HELP_SOURCE_DIR DEFAULTS_DIR\n";
        return 2;
    }
    const QString stage = QDir::cleanPath(args[1]);
    if (!makeFolder(stage))
        return 1;

    writeData(stage, args[3]);
    writeSkin(stage, standardTheme());
    writeSkin(stage, nightTheme());
    writeThemeIcons(args[3]);
    writeLayout(args[3], {standardTheme().name, nightTheme().name});
    writeHelp(stage, args[2]);
    put(stage + QStringLiteral("/kirimo.png"), encoded(programIconImage(64), "PNG"));
    put(stage + QStringLiteral("/tailora.png"), encoded(editorIconImage(64), "PNG"));
    return failures == 0 ? 0 : 1;
}
