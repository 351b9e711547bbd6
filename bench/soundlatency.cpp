// The sound layer as the programs drive it, for bench/soundidle.sh: reads
// "tune" or "wave" lines on its standard input and makes the sound the
// start-up notice makes (a tune on the sequencer) or the settings' preview
// (a WAV file, once), then writes the moment of the command (seconds since
// the epoch) on its standard output. "rss" writes its own VmRSS in KiB.
//   soundlatency TUNE.mid SOUND.wav

#include "shared/sound/sounddevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

#include <time.h>

using namespace kirimo;

namespace {
double now()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long rssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
    }
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: soundlatency TUNE.mid SOUND.wav\n", stderr);
        return 2;
    }
    SoundDevice notice, preview;
    notice.setDeviceType(QStringLiteral("Sequencer"));
    const QString tune = QString::fromLocal8Bit(argv[1]);
    const QString wave = QString::fromLocal8Bit(argv[2]);
    std::string line;
    while (std::getline(std::cin, line)) {
        const double t = now();
        if (line == "tune") {
            notice.command(SoundCommand::Close);
            notice.setFileName(tune);
            notice.command(SoundCommand::Open);
            notice.command(SoundCommand::Prev);
            notice.command(SoundCommand::Play);
        } else if (line == "wave") {
            preview.setFileName(wave);
            preview.command(SoundCommand::Open);
            preview.command(SoundCommand::Prev);
            preview.command(SoundCommand::Sound);
        } else if (line == "rss") {
            std::printf("%ld\n", rssKib());
            std::fflush(stdout);
            continue;
        } else {
            break;
        }
        std::printf("%.6f\n", t);
        std::fflush(stdout);
    }
    return 0;
}
