// set.ini of a skin package (packages come from other people): any bytes give
// a model; writing it and reading it back settles after one save; a picture
// name never leads out of the package folder.

#include "fuzz/fuzzcheck.h"
#include "shared/skin.h"

#include <QTemporaryDir>

using namespace kirimo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Through the package reader: a set.ini in a package folder.
    static QTemporaryDir dir(fuzz::scratchFolder());
    const QString path = dir.filePath(QStringLiteral("set.ini"));
    fuzz::writeFile(path, fuzz::bytes(data, size));
    SkinModel model;
    FUZZ_CHECK(loadSkin(path, model));

    const QByteArray saved = skinFileBytes(model);
    FUZZ_CHECK(linesFromBytes(saved).size() == kSetIniLines);
    SkinModel again;
    skinFromLines(linesFromBytes(saved), again);
    FUZZ_CHECK(again.skinXY == model.skinXY);
    FUZZ_CHECK(skinFileBytes(again) == saved);

    const QString folder = QStringLiteral("/skins/pkg/");
    auto inside = [&](const QString &name) {
        const QString path = skinFilePath(QStringLiteral("/skins/"), QStringLiteral("pkg\\"), name);
        if (path.isEmpty())
            return true;
        const QString rest = path.mid(folder.size());
        return path.startsWith(folder) && rest == name && !rest.contains(QLatin1Char('/'))
               && !rest.contains(QLatin1Char('\\')) && rest != QStringLiteral("..") && rest != QStringLiteral(".");
    };
    FUZZ_CHECK(inside(model.backPicture));
    for (const QString &text : model.skinS) {
        FUZZ_CHECK(inside(text));
        if (const auto n = parseColourNumber(text))
            FUZZ_CHECK(parseColourNumber(QString::number(*n)) == n);
        skinColour(text);
    }
    return 0;
}
