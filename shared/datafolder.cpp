#include "shared/datafolder.h"

#include "shared/packagebuild.h"
#include "shared/skin.h"
#include "shared/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kirimo {

namespace {

// Beside the per-user folders: the installed skins already offered to this
// user, so that a skin the user removed is not brought back at every start.
const QString kOfferedSkinsFile = QStringLiteral(".offered-skins");

// Nothing the program folder installs comes near this (sounds, pictures).
constexpr qint64 kInstalledFileMaxBytes = 256 * 1024 * 1024;
// The record names installed skins, one a line.
constexpr qint64 kOfferedSkinsMaxBytes = 1024 * 1024;

// Copies `from` to `to` unless something is at `to` already; the copy
// appears whole or not at all, and a file that turns up meanwhile (the other
// program seeding at the same time) is never replaced.
bool copyNew(const QString &from, const QString &to)
{
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink())
        return false;
    const FileRead in = readDataFile(from, kInstalledFileMaxBytes);
    return in.status == FileRead::Status::Read && replaceFile(to, in.bytes, Replace::IfMissing);
}

bool copyTreeInto(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // a package is plain files; a link could point anywhere
        const QString rel = QDir(from).relativeFilePath(path);
        if (info.isDir()) {
            if (!QDir().mkpath(to + QLatin1Char('/') + rel))
                return false;
        } else if (!copyNew(path, to + QLatin1Char('/') + rel)) {
            return false;
        }
    }
    return true;
}

// A skin package is copied into a hidden folder first (the listing rule skips
// it) and then renamed into place, so neither program ever sees half of one.
bool copySkin(const QString &installedRoot, const QString &userRoot, const QString &name)
{
    const QString target = userRoot + name;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return false;
    PackageBuild build(userRoot);
    if (!build.isValid() || !copyTreeInto(installedRoot + name, build.path()))
        return false;
    return build.publish(name) == PackageBuild::Published::Done;
}

QStringList readOfferedSkins(const QString &path)
{
    const FileRead f = readDataFile(path, kOfferedSkinsMaxBytes);
    return QString::fromUtf8(f.bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An advisory lock on the per-user folder itself (no file of its own to
// leave behind); the kernel drops it however the process ends.
class SeedLock
{
public:
    explicit SeedLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW))
    {
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~SeedLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    SeedLock(const SeedLock &) = delete;
    SeedLock &operator=(const SeedLock &) = delete;

private:
    int m_fd;
};

bool makeWritableFolder(const QString &path) { return QDir().mkpath(path) && folderWritable(path); }

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString folderBeside(const QString &programFolder, const QString &name)
{
    QString base = programFolder;
    if (!base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1Char('\\')))
        base += QLatin1Char('/');
    return base + name + QLatin1Char('/');
}

const std::array<QString, 3> &alarmSoundFileNames()
{
    static const std::array<QString, 3> names{QStringLiteral("ピッ.wav"), QStringLiteral("ピアノ.wav"),
                                              QStringLiteral("ぱ.wav")};
    return names;
}

QString monthFileName(int year, int month) { return QStringLiteral("%1年%2月.dat").arg(year).arg(month); }

QString memoFileName(int year, int month, int day)
{
    return QStringLiteral("%1年%2月%3日.dat").arg(year).arg(month).arg(day);
}

QStringList seedFileNames()
{
    QStringList names{kSettingsFileName};
    for (const QString &sound : alarmSoundFileNames())
        names << sound;
    names << kNoticeTuneFileName;
    return names;
}

QString userBaseFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + belowHome;
}

QString userDataHome() { return userBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }

bool folderWritable(const QString &folder) { return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0; }

QString installedShareFolder(const QString &programFolder)
{
    const QDir program(QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()));
    if (program.dirName() != kUserFolderName || QFileInfo(program.filePath(kDataFolderName)).isDir())
        return {};
    QDir lib = program;
    if (!lib.cdUp() || lib.dirName() != QLatin1String("lib"))
        return {};
    const QString share = QDir::cleanPath(lib.filePath(QStringLiteral("../share/") + kUserFolderName));
    return QFileInfo(folderBeside(share, kDataFolderName)).isDir() ? withSlash(share) : QString();
}

DataFolders chooseDataFolders(const QString &programFolder)
{
    const QString share = installedShareFolder(programFolder);
    if (!share.isEmpty())
        return chooseDataFolders(share, false, userDataHome());
    return chooseDataFolders(programFolder, folderWritable(programFolder), userDataHome());
}

DataFolders chooseDataFolders(const QString &shippedFolder, bool shippedFolderWritable, const QString &dataHome)
{
    DataFolders f;
    f.shipped = withSlash(shippedFolder);
    if (shippedFolderWritable) {
        f.dataFolder = folderBeside(shippedFolder, kDataFolderName);
        f.skinRoot = folderBeside(shippedFolder, kSkinRootName);
        return f;
    }
    f.perUser = true;
    f.userFolder = folderBeside(dataHome, kUserFolderName);
    f.dataFolder = f.userFolder + kDataFolderName + QLatin1Char('/');
    f.skinRoot = f.userFolder + kSkinRootName + QLatin1Char('/');
    return f;
}

SeedReport prepareDataFolders(DataFolders &folders)
{
    SeedReport report;
    if (!folders.perUser)
        return report;
    const QString installedData = folderBeside(folders.shipped, kDataFolderName);
    const QString installedSkins = folderBeside(folders.shipped, kSkinRootName);

    for (const QString &folder : {folders.dataFolder, folders.skinRoot}) {
        if (!makeWritableFolder(folder)) {
            report.error = QStringLiteral("%1 を作れないか、書き込めません。").arg(QDir::toNativeSeparators(folder));
            folders.writable = false;
            break;
        }
    }
    if (!folders.writable) {
        // Read what there is: the user's own folders where they exist.
        if (!QFileInfo(folders.dataFolder).isDir())
            folders.dataFolder = installedData;
        if (!QFileInfo(folders.skinRoot).isDir())
            folders.skinRoot = installedSkins;
        return report;
    }

    for (const QString &name : seedFileNames()) {
        if (copyNew(installedData + name, folders.dataFolder + name))
            report.copiedFiles << name;
    }

    // Both programs may seed at once: reading, copying and writing the record
    // one after the other, each would write back a record without the other's
    // skins, which would then come back after the user removed them.
    const SeedLock lock(folders.userFolder);
    const QString recordPath = folders.userFolder + kOfferedSkinsFile;
    QStringList offered = readOfferedSkins(recordPath);
    bool recordChanged = false;
    for (const QString &skin : listSkins(installedSkins)) {
        if (offered.contains(skin))
            continue;
        const QString target = folders.skinRoot + skin;
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
            if (!copySkin(installedSkins, folders.skinRoot, skin))
                continue; // offered again at the next start
            report.addedSkins << skin;
        }
        // A folder of the user's own under that name is theirs and stays.
        offered << skin;
        recordChanged = true;
    }
    // A record that cannot be written only means the skins are offered again;
    // nothing is ever replaced, so that costs nothing.
    if (recordChanged)
        writeBytes(recordPath, (offered.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return report;
}

} // namespace kirimo
