#pragma once
// A full disk for one test: `work` runs in a child process that sees
// `folder` as a fresh tmpfs of `size` ("512k"), mounted in a mount namespace
// of its own, so nothing outside the child ever sees it (needs root). Small
// writes are buffered and fail only at flush or close, so the child is where
// a save meets the full disk.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kirimo::test {

struct SmallDiskRun {
    bool mounted = false; // false: no small file system can be mounted here
    int exitCode = -1;    // 0: `work` ran; 5: its set-up failed
    QByteArray report;    // what `work` returned
};

// `work` returns its report, or std::nullopt when its own set-up failed.
inline SmallDiskRun runOnSmallDisk(const QString &folder, const char *size,
                                   const std::function<std::optional<QByteArray>()> &work)
{
    SmallDiskRun run;
    const QByteArray mountPoint = QFile::encodeName(folder);
    const QByteArray options = QByteArray("size=") + size;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, options.constData()) != 0)
            ::_exit(4);
        const std::optional<QByteArray> report = work();
        if (!report)
            ::_exit(5);
        [[maybe_unused]] const auto n = ::write(out[1], report->constData(), size_t(report->size()));
        ::_exit(0);
    }
    ::close(out[1]);
    char buf[1024];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        run.report.append(buf, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.mounted = run.exitCode != 4;
    return run;
}

} // namespace kirimo::test
