/*
 * Copies and renames skin packages, and finds and deletes pictures a skin no longer names. Both
 * the copy and the rename first put the new name through the same check, then still handle the
 * name being taken by the time they act. Deletion works out the unused list afresh, so an older
 * list from the caller cannot remove a picture that is in use again.
 */
#include "skin-editor/package/skinhousekeeping.h"

#include "shared/packagebuild.h"
#include "skin-editor/package/skinpackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

namespace kirimo {

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

WriteResult failure(const QString &message) { return WriteResult{false, message, {}}; }

// Ends in a slash, so callers can append a file name directly.
QString folderOf(const QString &skinRoot, const QString &name)
{
    return QDir(skinRoot).filePath(name) + QLatin1Char('/');
}

// The package's own files: plain files only, no link, no hidden file.
QFileInfoList packageFiles(const QString &folder)
{
    QFileInfoList files;
    // QDir::System also lists broken links, pipes and sockets; the loop drops them again.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo &fi : entries) {
        if (!fi.isSymLink() && fi.isFile() && !fi.fileName().startsWith(QLatin1Char('.')))
            files.append(fi);
    }
    return files;
}

} // namespace

QString packageNameProblem(const QString &skinRoot, const QString &newName)
{
    if (const QString problem = skinNameProblem(newName); !problem.isEmpty())
        return problem;
    const QFileInfo there(QDir(skinRoot).filePath(newName));
    // A dangling link does not exist() but still occupies the name.
    if (there.exists() || there.isSymLink())
        return QStringLiteral("スキン「%1」はすでにあります。別の名前にしてください。").arg(newName);
    return {};
}

WriteResult duplicateSkinPackage(const QString &skinRoot, const QString &from, const QString &to)
{
    if (const QString problem = packageNameProblem(skinRoot, to); !problem.isEmpty())
        return failure(problem);
    const QString source = folderOf(skinRoot, from);
    // Only set.ini is required; a package without pictures can be copied too.
    if (!QFileInfo(source + kSetIniFileName).isFile())
        return failure(QStringLiteral("スキン「%1」の set.ini がありません。").arg(from));
    // Built out of sight and renamed into place whole: no half copy is ever
    // listed, and one a killed run leaves is removed at the next start.
    PackageBuild build(skinRoot);
    if (!build.isValid())
        return failure(QStringLiteral("スキンのフォルダ「%1」に書き込めません。").arg(native(skinRoot)));
    const QString into = build.path();
    for (const QFileInfo &fi : packageFiles(source)) {
        // The error text may mention the hidden build folder, so its path is replaced by the one
        // the user asked for. Returning here abandons the build before anything is published.
        if (const WriteResult r = copyFileAtomically(fi.filePath(), into + fi.fileName()); !r)
            return failure(QString(r.error).replace(native(into), native(folderOf(skinRoot, to))));
    }
    QString why;
    switch (build.publish(to, &why)) {
    case PackageBuild::Published::Done:
        return {};
    // Possible despite the check at the top, as another program can take the name while the files
    // are being copied.
    case PackageBuild::Published::Exists:
        return failure(QStringLiteral("スキン「%1」はすでにあります。別の名前にしてください。").arg(to));
    case PackageBuild::Published::Failed:
        break;
    }
    return failure(QStringLiteral("スキン「%1」を作れませんでした。\n%2").arg(to, why));
}

WriteResult renameSkinPackage(const QString &skinRoot, const QString &from, const QString &to)
{
    if (const QString problem = packageNameProblem(skinRoot, to); !problem.isEmpty())
        return failure(problem);
    const QFileInfo source(QDir(skinRoot).filePath(from));
    // isDir() follows links, so a link to a folder must be ruled out separately; otherwise the
    // link itself would be renamed.
    if (source.isSymLink() || !source.isDir())
        return failure(QStringLiteral("スキン「%1」が見つかりません。").arg(from));
    // rename(2) without replacing: an entry that appeared meanwhile stays.
    if (!QDir().rename(source.filePath(), QDir(skinRoot).filePath(to))) {
        // The failed rename gives no reason, so the target is looked at again to choose between
        // the two messages.
        const QFileInfo there(QDir(skinRoot).filePath(to));
        if (there.exists() || there.isSymLink())
            return failure(QStringLiteral("スキン「%1」はすでにあります。別の名前にしてください。").arg(to));
        return failure(QStringLiteral("スキン「%1」の名前を変えられませんでした。").arg(from));
    }
    return {};
}

QStringList unusedPictures(const QString &packageFolder, const SkinModel &model)
{
    // Names are case-folded on both sides, so a model naming "Back.bmp" keeps "back.BMP" from
    // being listed. An empty slot adds an empty string, which matches no file.
    QSet<QString> named{model.backPicture.toCaseFolded()};
    for (int slot = 0; slot <= kLastPictureSlot; ++slot)
        named.insert(model.skinS.at(std::size_t(slot)).toCaseFolded());
    QStringList unused;
    for (const QFileInfo &fi : packageFiles(packageFolder)) {
        const QString name = fi.fileName();
        // set.ini is never offered for removal, however its name is capitalised.
        if (name.compare(kSetIniFileName, Qt::CaseInsensitive) == 0 || named.contains(name.toCaseFolded()))
            continue;
        // Judged by content: only pictures, never a note the author keeps.
        if (QImageReader::imageFormat(fi.filePath()).isEmpty())
            continue;
        unused.append(name);
    }
    return unused;
}

WriteResult removeUnusedPictures(const QString &packageFolder, const SkinModel &model, const QStringList &names)
{
    // Also limits deletion to plain files directly in the folder: a requested name containing a
    // path can never match this list.
    const QStringList unused = unusedPictures(packageFolder, model);
    QStringList failed;
    for (const QString &name : names) {
        if (!unused.contains(name))
            continue; // named again since it was listed, or gone
        // The folder must end in a separator, as the name is simply appended. One failure does not
        // stop the rest; the names that failed are gathered and reported together.
        if (!QFile::remove(packageFolder + name))
            failed.append(name);
    }
    if (failed.isEmpty())
        return {};
    return failure(QStringLiteral("次の画像を削除できませんでした: %1").arg(failed.join(QStringLiteral("、"))));
}

} // namespace kirimo
