#include "shared/packagefile.h"

#include "shared/safefile.h"

#include <QFileInfo>

#include <fcntl.h>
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
    // The resolved path holds no link, so O_NOFOLLOW keeps a link swapped in
    // meanwhile out; the rest are the rules of every file (safefile.h).
    const int fd = openRegularFile(real, O_NOFOLLOW);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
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
