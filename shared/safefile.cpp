#include "shared/safefile.h"

#include "shared/datawatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kirimo {

namespace {

const QString kTempMark = QStringLiteral(".kirimo-save-");

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

WriteResult saveFailed(const QString &path, const QString &why)
{
    return WriteResult{false, QStringLiteral("「%1」を保存できませんでした。\n%2").arg(native(path), why), why};
}

FileRead refused(const QString &path, const QString &why)
{
    FileRead r;
    r.status = FileRead::Status::Refused;
    r.reason = why;
    r.error = QStringLiteral("「%1」を読み込めませんでした。このファイルは読まず、書き換えもしません。\n%2")
                  .arg(native(path), why);
    return r;
}

constexpr quintptr kHugePage = 2 * 1024 * 1024;

constexpr qint64 kHugeRoomFrom = 2 * kHugePage;

// The huge pages that [at, at + size) touches: first and end.
std::pair<quintptr, quintptr> hugePagesOf(const char *at, qsizetype size)
{
    const auto from = quintptr(at);
    return {from & ~(kHugePage - 1), (from + quintptr(size) + kHugePage - 1) & ~(kHugePage - 1)};
}

// Room for `size` bytes of a large file in `out` (empty), starting on a huge
// page and followed by room for the rest of its last one, so that every
// byte can be held in huge pages, and freed quickly (at the latest when the
// program ends): with ReadRoom::HugePages at once, else later if the bytes
// are kept (holdInHugePages). The room before the start is never touched.
// The hint is given before any byte is touched: the read then takes a few
// dozen faults instead of thousands. Where the system's free memory is in
// pieces, the first such reads of a run wait while it makes huge pages (a
// 64 MiB read took four times as long), so only kept bytes ask for it.
void makeRoom(QByteArray &out, qint64 size, ReadRoom room)
{
    if (size < kHugeRoomFrom) {
        out.reserve(size);
        return;
    }
    out.reserve(size + 2 * qint64(kHugePage));
    const auto pad = qsizetype((kHugePage - (quintptr(out.constData()) & (kHugePage - 1))) & (kHugePage - 1));
#ifdef MADV_HUGEPAGE
    if (room == ReadRoom::HugePages) {
        const auto [from, to] = hugePagesOf(out.constData() + pad, size);
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    }
#else
    Q_UNUSED(room);
#endif
    // Removing bytes at the front moves the start instead of the bytes.
    out.resize(pad + 1);
    out.remove(0, pad);
    out.truncate(0);
}

// Reads up to `limit` bytes (stopping early at the end of the file); false
// with errno set when a read fails.
// `expected`: the size fstat gave, room for which is made at once, so that
// a file of many MiB is read in one piece into the room it stays in (the
// read that finds the end asks for the one byte of room left).
bool readUpTo(int fd, qint64 limit, QByteArray &out, qint64 expected = 0, ReadRoom room = ReadRoom::Plain)
{
    out.clear();
    qint64 made = 0; // room from out.data() on
    if (expected > 0) {
        made = qMin(limit, expected + 1);
        makeRoom(out, made, room);
    }
    constexpr qint64 kChunk = 1 << 16; // a file that grew since fstat
    while (out.size() < limit) {
        const qsizetype at = out.size();
        const qint64 left = made - at;
        const qint64 want = qMin(limit - at, left > 0 ? left : kChunk);
        out.resize(at + want);
        const ssize_t n = ::read(fd, out.data() + at, size_t(want));
        if (n < 0) {
            if (errno == EINTR) {
                out.resize(at);
                continue;
            }
            out.clear();
            return false;
        }
        out.resize(at + n);
        if (n == 0)
            break;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Whether the regular file at `path` (not a link) holds exactly `bytes`.
bool holdsBytes(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray old;
    const bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == bytes.size()
                      && readUpTo(fd, bytes.size() + 1, old, st.st_size) && old == bytes;
    ::close(fd);
    return same;
}

// Puts the temporary file in place; errno set on failure.
bool putInPlace(const QByteArray &tmp, const QByteArray &target, Replace how)
{
    if (how == Replace::Always)
        return std::rename(tmp.constData(), target.constData()) == 0;
    if (::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: link(2) never replaces either.
    if (::link(tmp.constData(), target.constData()) != 0)
        return false;
    ::unlink(tmp.constData());
    return true;
}

} // namespace

int openRegularFile(const QString &path, int extraFlags)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags);
    if (fd < 0)
        return -1;
    struct stat st;
    int e = 0;
    if (::fstat(fd, &st) != 0)
        e = errno;
    else if (!S_ISREG(st.st_mode))
        e = EINVAL;
    if (e != 0) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

FileRead readDataFile(const QString &path, qint64 maxBytes, qint64 headBytes, ReadRoom room)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT)
            return {};
        return refused(path, systemReason(e));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return refused(path, systemReason(e));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {}; // no save can replace a folder: each one fails and is told
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(path, QStringLiteral("通常のファイルではありません。"));
    }
    const auto tooLarge = [&] {
        return refused(path, QStringLiteral("大きすぎます（%1 バイトまで読みます）。").arg(maxBytes));
    };
    if (st.st_size > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    FileRead r;
    // One byte over the cap tells a file that grew since fstat; one over the
    // head, a file longer than it.
    const bool head = headBytes >= 0 && headBytes < maxBytes;
    const qint64 limit = (head ? headBytes : maxBytes) + 1;
    const bool ok = readUpTo(fd, limit, r.bytes, qMin<qint64>(st.st_size, limit), room);
    const int e = errno;
    ::close(fd);
    if (!ok)
        return refused(path, systemReason(e));
    if (head && r.bytes.size() > headBytes) {
        r.bytes.truncate(headBytes);
        r.whole = false;
    } else if (r.bytes.size() > maxBytes) {
        return tooLarge();
    }
    r.status = FileRead::Status::Read;
    return r;
}

WriteResult replaceFile(const QString &path, const QByteArray &bytes, Replace how)
{
    const QByteArray target = QFile::encodeName(path);
    if (how == Replace::Always && holdsBytes(target, bytes)) {
        noteOwnWrite(path, &bytes);
        return {};
    }
    const QFileInfo info(path);
    struct stat old;
    const bool exists = ::lstat(target.constData(), &old) == 0;
    const bool replacesRegular = exists && S_ISREG(old.st_mode);
    if (how == Replace::IfMissing && exists)
        return saveFailed(path, systemReason(EEXIST));

    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix.append(QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]));
        tmp = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + kTempMark
                                + QString::number(::getpid()) + QLatin1Char('-') + suffix);
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return saveFailed(path, systemReason(errno));
    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.constData());
        return saveFailed(path, systemReason(error));
    };
    if (replacesRegular && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    // Each write is checked: a full disk takes part of the bytes, the next
    // write gives the reason. fsync tells what only the disk could refuse
    // (delayed allocation, a network file system), close what is left.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (!putInPlace(tmp, target, how))
        return fail(errno);
    noteOwnWrite(path, &bytes);
    return {};
}

WriteResult removeFile(const QString &path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) {
        noteOwnWrite(path, nullptr);
        return {};
    }
    const QString why = systemReason(errno);
    return WriteResult{false, QStringLiteral("「%1」を削除できませんでした。\n%2").arg(native(path), why), why};
}

bool isSaveTemporaryName(const QString &fileName)
{
    // ".NAME.kirimo-save-PID-XXXXXX", told apart by hand: a regular expression
    // would be compiled at every start for the few hidden names there are.
    // The number and the six letters hold no dot, so only the last mark can
    // begin them.
    const qsizetype mark = fileName.lastIndexOf(kTempMark);
    if (mark < 2 || !fileName.startsWith(QLatin1Char('.')) || QStringView(fileName).left(mark).contains(u'\n'))
        return false;
    const QStringView rest = QStringView(fileName).mid(mark + kTempMark.size());
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 1 || rest.size() - dash - 1 != 6)
        return false;
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto letterOrDigit = [&](QChar c) {
        return digit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    return std::all_of(rest.begin(), rest.begin() + dash, digit)
           && std::all_of(rest.begin() + dash + 1, rest.end(), letterOrDigit);
}

int removeLeftovers(const QString &folder)
{
    const QByteArray dirPath = QFile::encodeName(folder);
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return 0;
    const int dfd = ::dirfd(dir);
    int removed = 0;
    while (const dirent *e = ::readdir(dir)) {
        // Years of data files are passed over unread: only hidden names can be ours.
        if (e->d_name[0] != '.')
            continue;
        const QString name = QFile::decodeName(e->d_name);
        if (!isSaveTemporaryName(name))
            continue;
        // This process saves nothing while it cleans up: a file with its own
        // number is left from an earlier process that had the same one.
        const QString pidText = name.section(kTempMark, -1).section(QLatin1Char('-'), 0, 0);
        bool ok = false;
        const qint64 pid = pidText.toLongLong(&ok);
        if (!ok || pid <= 0 || pid > 0x7fffffff)
            continue;
        if (pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue; // its program may be saving right now
        struct stat st;
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && ::unlinkat(dfd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void holdInHugePages(const QByteArray &bytes)
{
#ifdef __linux__
#ifndef MADV_COLLAPSE
    constexpr int MADV_COLLAPSE = 25; // Linux 6.1, newer than some headers
#endif
    // One huge page at a time: a program ending meanwhile waits for one
    // copy, not for all of them. Room made for a large read is all of it
    // the bytes' own; elsewhere a first or last page that reaches past the
    // bytes' mapping is refused, and a neighbour's bytes that share one
    // are only moved, never changed.
    if (bytes.size() < kHugeRoomFrom)
        return;
    const auto [from, to] = hugePagesOf(bytes.constData(), bytes.size());
    for (quintptr page = from; page < to; page += kHugePage) {
        if (::madvise(reinterpret_cast<void *>(page), kHugePage, MADV_COLLAPSE) != 0 && errno == EINVAL && page != from
            && page + kHugePage != to)
            break; // a kernel without it
    }
#else
    Q_UNUSED(bytes);
#endif
}

} // namespace kirimo
