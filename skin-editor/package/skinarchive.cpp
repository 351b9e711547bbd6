/*
 * Packs a skin folder into a zip and unpacks such a zip into a new folder, using libarchive for
 * the format. Export loads set.ini to learn which pictures belong to the skin, then writes them
 * through a QSaveFile that replaces the target only on commit. Import checks each entry's type,
 * name and size while copying it into a temporary folder, and renames that folder into place at
 * the end. An early return on either path leaves cleanup to destructors.
 */
#include "skin-editor/package/skinarchive.h"

#include "shared/packagefile.h"
#include "shared/skin.h"
#include "skin-editor/package/skinpackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace kirimo {

namespace {

// Frees the reader on every return path of the import.
struct ReadArchive {
    archive *a = archive_read_new();
    ~ReadArchive() { archive_read_free(a); }
};
// Declare it after the file it writes to: locals are destroyed in reverse order, so the archive is
// freed while the descriptor is still open.
struct WriteArchive {
    archive *a = archive_write_new();
    ~WriteArchive() { archive_write_free(a); }
};

// The reason is appended on a second line for display and also kept alone in the third field. An
// empty reason adds no line.
WriteResult failed(const QString &sentence, const QString &reason = {})
{
    return {false, reason.isEmpty() ? sentence : sentence + QLatin1Char('\n') + reason, reason};
}

QString archiveError(archive *a)
{
    const char *e = archive_error_string(a);
    // libarchive returns null when it has recorded no error; the empty string then makes failed()
    // leave the reason out.
    return e ? QString::fromLocal8Bit(e) : QString();
}

// What one entry may be, as a package file: why not, or empty.
QString entryProblem(archive_entry *entry, const QString &name)
{
    // A hard link can carry the regular file type, so the link targets are tested as well as the
    // type.
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
        return QStringLiteral("「%1」は通常のファイルではありません（フォルダやリンクは取り込みません）。").arg(name);
    // The backslash is refused on every platform, because it separates folders on Windows. The
    // leading dot test also keeps hidden files out.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..") || name.startsWith(QLatin1Char('.')))
        return QStringLiteral("「%1」はフォルダを含む名前か、使えない名前です。").arg(name);
    if (name != kSetIniFileName && !isStorableName(name))
        return QStringLiteral("「%1」はスキンの画像の名前として使えません。").arg(name);
    return {};
}

// Export and import share this limit, so both sides measure a file by the same rule.
qint64 entryCap(const QString &name) { return name == kSetIniFileName ? kSetIniMaxBytes : kPictureMaxBytes; }

} // namespace

WriteResult exportSkinArchive(const QString &skinRoot, const QString &folderName, const QString &zipPath)
{
    const QString folder = skinFolder(skinRoot, skinNameWithSeparator(folderName));
    const QString setIni = folder + kSetIniFileName;
    SkinModel m;
    // Loaded before the output is opened, so a skin that cannot be read leaves an existing zip
    // untouched.
    if (!loadSkin(setIni, m))
        return failed(QStringLiteral("スキン「%1」の set.ini を読めません。").arg(folderName));
    // set.ini and every picture it names that is a file of the package.
    QStringList names{kSetIniFileName};
    for (const QString &pic : [&] {
             QStringList l{m.backPicture};
             for (int slot = 0; slot <= TrayIconPicture; ++slot)
                 l << m.skinS[std::size_t(slot)];
             return l;
         }()) {
        // One picture may fill several slots; the contains() test writes it once, which import
        // needs because it refuses repeated names.
        if (isBarePictureName(pic) && !names.contains(pic))
            names << pic;
    }

    QSaveFile out(zipPath);
    // With the fallback on, QSaveFile could write straight into the target where no temporary file
    // can be made, and a failed export would then damage the old zip.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return failed(QStringLiteral("「%1」を書き出せません。").arg(QDir::toNativeSeparators(zipPath)),
                      out.errorString());
    WriteArchive w;
    archive_write_set_format_zip(w.a);
    // File names in UTF-8, flagged so, whatever the locale.
    archive_write_set_options(w.a, "zip:hdrcharset=UTF-8");
    // libarchive writes directly to the descriptor of QSaveFile's temporary file, bypassing Qt's
    // buffer. The target itself changes only at commit().
    if (archive_write_open_fd(w.a, int(out.handle())) != ARCHIVE_OK) {
        out.cancelWriting();
        return failed(QStringLiteral("「%1」を書き出せません。").arg(QDir::toNativeSeparators(zipPath)),
                      archiveError(w.a));
    }
    for (const QString &name : std::as_const(names)) {
        const std::optional<QByteArray> bytes = readPackageFile(folder + name, entryCap(name));
        if (!bytes)
            continue; // a picture that is not there is not there in the archive either
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_copy_pathname_w(entry.get(), name.toStdWString().c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // Taken from the bytes in memory rather than from the disk, so the header agrees with the
        // data that follows even if the file changes meanwhile.
        archive_entry_set_size(entry.get(), bytes->size());
        archive_entry_set_mtime(entry.get(), QFileInfo(folder + name).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(w.a, entry.get()) != ARCHIVE_OK
            || archive_write_data(w.a, bytes->constData(), size_t(bytes->size())) != bytes->size()) {
            out.cancelWriting();
            return failed(QStringLiteral("「%1」を書き出せません。").arg(QDir::toNativeSeparators(zipPath)),
                          archiveError(w.a));
        }
    }
    // Closing writes the zip's central directory, so it has to come before commit(). If closing
    // fails, commit() is skipped and the temporary file is discarded.
    if (archive_write_close(w.a) != ARCHIVE_OK || !out.commit())
        return failed(QStringLiteral("「%1」を書き出せません。").arg(QDir::toNativeSeparators(zipPath)),
                      archiveError(w.a));
    return {};
}

WriteResult importSkinArchive(const QString &zipPath, const QString &skinRoot, const QString &folderName)
{
    // Checked before the name is joined into a path.
    if (const QString problem = skinNameProblem(folderName); !problem.isEmpty())
        return failed(problem);
    const QString target = QDir(skinRoot).filePath(folderName);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to see that
    // the name is taken.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return failed(QStringLiteral("スキン「%1」はもうあります。別の名前にしてください。").arg(folderName));

    ReadArchive r;
    archive_read_support_format_zip(r.a);
    if (archive_read_open_filename(r.a, QFile::encodeName(zipPath).constData(), 64 * 1024) != ARCHIVE_OK)
        return failed(QStringLiteral("「%1」を ZIP ファイルとして開けません。").arg(QDir::toNativeSeparators(zipPath)),
                      archiveError(r.a));
    // Unpacked beside the packages under a hidden name, so that no half
    // package is ever listed; removed on any refusal.
    QTemporaryDir staging(QDir(skinRoot).filePath(QStringLiteral(".import-XXXXXX")));
    if (!staging.isValid())
        return failed(QStringLiteral("スキンのフォルダに書き込めません。"), staging.errorString());
    auto refuse = [&](const QString &why) {
        return failed(QStringLiteral("「%1」は取り込めません。").arg(QFileInfo(zipPath).fileName()), why);
    };

    QSet<QString> seen;
    qint64 total = 0;
    archive_entry *entry = nullptr;
    for (int status; (status = archive_read_next_header(r.a, &entry)) != ARCHIVE_EOF;) {
        // Even a libarchive warning ends the import; only a clean ARCHIVE_OK goes on.
        if (status != ARCHIVE_OK)
            return refuse(archiveError(r.a));
        // Tested before the entry is added: with 64 names seen, the 65th entry is refused.
        if (seen.size() >= kArchiveMaxEntries)
            return refuse(QStringLiteral("ファイルが多すぎます（%1 個まで）。").arg(kArchiveMaxEntries));
        const wchar_t *wide = archive_entry_pathname_w(entry);
        const QString name = wide ? QString::fromWCharArray(wide) : QString();
        if (!wide)
            return refuse(QStringLiteral("名前を読めないファイルがあります。"));
        if (const QString problem = entryProblem(entry, name); !problem.isEmpty())
            return refuse(problem);
        // Compared case-folded, since "A.bmp" and "a.bmp" would be one file on a case-insensitive
        // file system.
        if (seen.contains(name.toCaseFolded()))
            return refuse(QStringLiteral("「%1」が二つあります。").arg(name));
        seen.insert(name.toCaseFolded());
        const qint64 cap = entryCap(name);
        // An early way out when the header already states too much. A zip entry may leave its size
        // unset, so the limit is enforced in the read loop.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > cap)
            return refuse(QStringLiteral("「%1」が大きすぎます。").arg(name));

        QFile file(staging.filePath(name));
        // NewOnly makes opening fail rather than overwrite, should the file system treat two names
        // as equal that case folding keeps apart.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return refuse(file.errorString());
        // The sizes an archive states may lie: the bytes are counted.
        qint64 written = 0;
        char buffer[64 * 1024];
        for (la_ssize_t n; (n = archive_read_data(r.a, buffer, sizeof buffer)) != 0;) {
            if (n < 0)
                return refuse(archiveError(r.a));
            written += n;
            total += n;
            // Both limits are tested before the block is written, so no byte beyond them reaches
            // the disk. The total runs across entries: many files within their own cap can still
            // exceed it together.
            if (written > cap)
                return refuse(QStringLiteral("「%1」が大きすぎます。").arg(name));
            if (total > kArchiveMaxTotalBytes)
                return refuse(QStringLiteral("中身が大きすぎます。"));
            if (file.write(buffer, n) != n)
                return refuse(file.errorString());
        }
        // Forces buffered bytes out now; an error during the destructor's close would go
        // unnoticed.
        if (!file.flush())
            return refuse(file.errorString());
    }
    SkinModel m;
    if (!seen.contains(kSetIniFileName.toCaseFolded()) || !loadSkin(staging.filePath(kSetIniFileName), m))
        return refuse(QStringLiteral("set.ini がありません。"));
    // Made whole, then put in place under its name.
    if (!QDir().rename(staging.path(), target))
        return failed(QStringLiteral("スキン「%1」を作れませんでした。").arg(folderName));
    // The folder now lives under its final name, so the temporary directory object must give up
    // its claim to remove it.
    staging.setAutoRemove(false);
    return {};
}

} // namespace kirimo
