#include "packagefile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kirimo {

bool openPackageFile(const QString &path, QFile &file)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString real = info.canonicalFilePath(); // resolves links; opens nothing
    if (folder.isEmpty() || real.isEmpty() || !real.startsWith(folder + QLatin1Char('/')))
        return false;
    // Not blocking: opening a FIFO would wait for a writer. The resolved path
    // holds no link, so O_NOFOLLOW keeps a link swapped in meanwhile out.
    const int fd =
        ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readPackageFile(const QString &path, qint64 maxBytes)
{
    QFile file;
    if (!openPackageFile(path, file))
        return std::nullopt;
    QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace kirimo
