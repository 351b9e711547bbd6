/*
 * Keeps a text record that maps an installation's own data folder to the one the user chose, and
 * copies data files from one folder to another. Start-up looks up the own folder and puts the
 * choice into the DataFolders; a new choice rewrites the record from the lines that could be
 * parsed. Folders are matched as strings, so both sides pass through withSlash first. Copying and
 * recording are separate calls, and neither does the other.
 */
#include "shared/dataplace.h"

#include "shared/conflictnames.h"
#include "shared/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kirimo {

namespace {

// Works on the text alone: "/a//b" and "/a/b/" both give "/a/b/", the root stays "/", and symbolic
// links are not resolved.
QString withSlash(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

struct Record {
    QString from;
    QString to;
};

QList<Record> readRecords()
{
    QList<Record> records;
    QFile f(dataPlaceRecordPath());
    // A record that cannot be opened or exceeds 1 MiB counts as no choice made.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
        return records;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 2 && QDir::isAbsolutePath(parts[0]) && QDir::isAbsolutePath(parts[1]))
            records.append({withSlash(parts[0]), withSlash(parts[1])});
    }
    return records;
}

bool readAll(const QString &path, QByteArray &bytes)
{
    FileRead r = readDataFile(path, kListFileMaxBytes);
    bytes = std::move(r.bytes);
    return r.status == FileRead::Status::Read;
}

} // namespace

QString dataPlaceRecordPath()
{
    return userBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/kirimo/data-folders");
}

QString chosenDataFolder(const QString &ownFolder)
{
    const QString own = withSlash(ownFolder);
    for (const Record &r : readRecords()) {
        if (r.from == own)
            return r.to;
    }
    return {};
}

WriteResult rememberDataFolder(const QString &ownFolder, const QString &chosen)
{
    const QString own = withSlash(ownFolder);
    QByteArray bytes;
    for (const Record &r : readRecords()) {
        if (r.from != own)
            bytes += (r.from + QLatin1Char('\t') + r.to + QLatin1Char('\n')).toUtf8();
    }
    // With own "/d/", choosing "/d" normalises to the same string, so no line is written and the
    // next lookup returns empty.
    if (withSlash(chosen) != own)
        bytes += (own + QLatin1Char('\t') + withSlash(chosen) + QLatin1Char('\n')).toUtf8();
    const QString path = dataPlaceRecordPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeBytes(path, bytes);
}

// Call this while `folders.dataFolder` still holds the installation's own folder, as that is the
// lookup key.
void useChosenDataFolder(DataFolders &folders)
{
    // A chosen folder that is missing (a drive not plugged in) stays chosen:
    // nothing is made in its place, and each save says it cannot be written.
    const QString chosen = chosenDataFolder(folders.dataFolder);
    if (!chosen.isEmpty())
        folders.dataFolder = chosen;
}

DataCopy copyDataFolder(const QString &from, const QString &to, const QDateTime &when)
{
    DataCopy result;
    QStringList made; // removed again should a later file fail
    auto fail = [&](const QString &name, const QString &why) {
        for (const QString &m : std::as_const(made))
            QFile::remove(to + m);
        result.ok = false;
        result.copied.clear();
        result.keptBeside.clear();
        result.error = QStringLiteral("「%1」を新しい場所へ写せませんでした。\n%2").arg(name, why);
        return result;
    };
    if (!QFileInfo(to).isDir())
        return fail(QDir::toNativeSeparators(to), QStringLiteral("フォルダーがありません。"));
    // Canonical paths also catch a symbolic link that leads back to the same folder.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return fail(QDir::toNativeSeparators(to), QStringLiteral("今のデータの場所と同じフォルダーです。"));
    // Only the folder's own plain files: the data and the sounds. Hidden
    // files are a save's temporary files or a sync tool's.
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : files) {
        const QString name = info.fileName();
        QByteArray ours;
        if (!readAll(info.filePath(), ours))
            return fail(name, QStringLiteral("読めませんでした。"));
        QString target = name;
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to see
        // that the name is taken.
        if (QFileInfo(to + name).exists() || QFileInfo(to + name).isSymLink()) {
            QByteArray theirs;
            if (readAll(to + name, theirs) && theirs == ours)
                continue;
            // `target == name` forces the first pass; if the name for n = 1 is taken, n = 2 is
            // tried, and so on.
            for (int n = 1; target == name || QFileInfo::exists(to + target) || QFileInfo(to + target).isSymLink(); ++n)
                target = ownConflictName(name, when, n);
        }
        if (const WriteResult w = replaceFile(to + target, ours, Replace::IfMissing); !w)
            return fail(name, w.reason);
        // Listed before the read-back, so that a copy failing the comparison is removed too.
        made << target;
        QByteArray check;
        if (!readAll(to + target, check) || check != ours)
            return fail(name, QStringLiteral("写した内容が元と一致しません。"));
        (target == name ? result.copied : result.keptBeside) << target;
    }
    result.ok = true;
    return result;
}

} // namespace kirimo
