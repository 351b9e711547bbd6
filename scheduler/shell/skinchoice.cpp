#include "scheduler/shell/skinchoice.h"

#include "shared/packagefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kirimo {

QString skinProblem(const QString &skinRoot, const QString &skinName, SkinModel *model, QImage *background)
{
    const QString folder = skinFolder(skinRoot, skinName);
    if (skinName.isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("スキンのフォルダ「%1」がありません。").arg(QDir::toNativeSeparators(folder));
    const QString setIni = folder + kSetIniFileName;
    // Read as a package file: a FIFO or a link out of the package is refused
    // without waiting for it.
    QFile probe(setIni);
    if (!openPackageFile(setIni, probe)) {
        const QString why = QFileInfo::exists(setIni)
                                ? QStringLiteral("読めないか、パッケージの中の通常のファイルではありません。")
                                : QStringLiteral("ファイルがありません。");
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(setIni), why);
    }
    probe.close();
    SkinModel skin;
    if (!loadSkin(setIni, skin))
        return QStringLiteral("%1を読めません。").arg(QDir::toNativeSeparators(setIni));
    // Only the background: buttons whose picture is missing get plain ones.
    const QString path = skinFilePath(skinRoot, skinName, skin.backPicture);
    const QImage picture = path.isEmpty() ? QImage() : readPicture(path);
    if (picture.isNull())
        return QStringLiteral("背景の画像「%1」を読み込めません。")
            .arg(skin.backPicture.isEmpty() ? QStringLiteral("（なし）") : skin.backPicture);
    // The window takes the background's size: one beyond the screen could be
    // neither seen whole nor closed.
    if (const QString tooLarge = oversizeBackground(skin.backPicture, picture.size()); !tooLarge.isEmpty())
        return tooLarge;
    if (model)
        *model = skin;
    if (background)
        *background = picture;
    return QString();
}

SkinChoice chooseSkin(const QString &skinRoot, const QString &namedSkin)
{
    SkinChoice choice;
    if (!namedSkin.isEmpty()) {
        choice.problem = skinProblem(skinRoot, namedSkin, &choice.model, &choice.background);
        if (choice.problem.isEmpty()) {
            choice.skinName = namedSkin;
            return choice;
        }
    }
    const QString named = skinFolderName(namedSkin);
    for (const QString &folder : listSkins(skinRoot)) {
        if (folder == named)
            continue;
        const QString name = skinNameWithSeparator(folder);
        SkinModel model;
        QImage background;
        if (!skinProblem(skinRoot, name, &model, &background).isEmpty())
            continue;
        choice.skinName = name;
        choice.model = model;
        choice.background = background;
        if (!namedSkin.isEmpty())
            choice.message = QStringLiteral("スキン「%1」を使えないため、スキン「%2」で表示しています。\n%3")
                                 .arg(named, folder, choice.problem);
        return choice;
    }
    choice.model = builtInLayout();
    if (choice.problem.isEmpty())
        choice.problem = QStringLiteral("「%1」に使えるスキンがありません。").arg(QDir::toNativeSeparators(skinRoot));
    choice.message =
        namedSkin.isEmpty()
            ? QStringLiteral("使えるスキンがないため、スキンなしで表示しています。\n%1").arg(choice.problem)
            : QStringLiteral("スキン「%1」を使えず、ほかに使えるスキンもないため、スキンなしで表示しています。\n%2")
                  .arg(named, choice.problem);
    return choice;
}

SkinModel builtInLayout()
{
    SkinModel m;
    auto set = [&m](int pair, int a, int b) {
        m.skinXY[2 * pair] = qint16(a);
        m.skinXY[2 * pair + 1] = qint16(b);
    };
    const int top = 4 + kBuiltInButtonHeight + 6; // below the row of buttons
    const int height = kBuiltInHeight - top - 4;
    set(0, 4, top);
    set(1, 200, height); // day list
    set(2, 212, top + 52);
    set(3, 304, 44); // entry
    set(4, 212, top + 102);
    set(5, 304, height - 102); // memo
    set(6, 212, top - 4);      // month number; year and up/down 55 px right
    set(7, 387, top);          // clock, 33 px right of this
    set(8, 4, top);
    set(9, 254, height); // open ToDo items
    set(10, 262, top);
    set(11, 254, height); // done ToDo items
    set(12, 4, top);
    set(13, 400, height);  // alarms
    set(14, 20, top + 14); // settings block
    set(15, top + 14, 60); // About block, top first
    const int chrome = 4 + 5 * (kBuiltInPanelButtonWidth + 4);
    set(16, chrome, 4);
    set(17, chrome + kBuiltInChromeButtonWidth + 4, 4);
    for (int p = 0; p < 5; ++p) {
        set(18 + 2 * p, 4 + p * (kBuiltInPanelButtonWidth + 4), 4);
        set(19 + 2 * p, 4 + p * (kBuiltInPanelButtonWidth + 4), 4);
    }
    return m;
}

} // namespace kirimo
