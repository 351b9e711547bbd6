#include "shared/packagefile.h"

#include "shared/safefile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kirimo {

namespace {
// A path that ends in a link: read only when the link, resolved, stays in the
// folder the path names.
int openResolved(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString real = info.canonicalFilePath(); // resolves links; opens nothing
    if (folder.isEmpty() || real.isEmpty() || !real.startsWith(folder + QLatin1Char('/')))
        return -1;
    // The resolved path holds no link, so O_NOFOLLOW keeps a link swapped in
    // meanwhile out; the rest are the rules of every file (safefile.h).
    return openRegularFile(real, O_NOFOLLOW);
}
} // namespace

bool openPackageFile(const QString &path, QFile &file)
{
    if (path.isEmpty())
        return false;
    // The usual file, not a link: one open. With no link followed at the end
    // of the path, what opens lies in the folder the path names (whose own
    // path may pass through links).
    int fd = openRegularFile(path, O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP)
        fd = openResolved(path);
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
