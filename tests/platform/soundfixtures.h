#pragma once
// Sound files made by the tests themselves: a sine tone (or silence) as 16-bit
// PCM WAV, and a Standard MIDI file with one note (or none); writeFile puts
// them in place. And the sound players this process runs.

#include "shared/sound/sounddevice.h"
#include "tests/support/filebytes.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <optional>

#include <unistd.h>

namespace kirimo::test {

// A command by the name the device control gives it; none for any other name.
inline std::optional<SoundCommand> soundCommandNamed(const QString &name)
{
    static const std::pair<const char *, SoundCommand> names[] = {
        {"Open", SoundCommand::Open},   {"Prev", SoundCommand::Prev}, {"Play", SoundCommand::Play},
        {"Sound", SoundCommand::Sound}, {"Stop", SoundCommand::Stop}, {"Close", SoundCommand::Close},
    };
    for (const auto &[text, command] : names) {
        if (name == QLatin1String(text))
            return command;
    }
    return std::nullopt;
}

inline void appendLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

inline void appendBe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// Mono, 22050 Hz; amplitude 0 gives silence of the same length.
inline QByteArray toneWav(double seconds, double frequency = 880.0, double amplitude = 0.5)
{
    constexpr int rate = 22050;
    const int samples = int(seconds * rate);
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        appendLe(data, quint16(qint16(std::lround(v * 32767))), 2);
    }
    QByteArray wav("RIFF");
    appendLe(wav, quint32(36 + data.size()), 4);
    wav.append("WAVEfmt ");
    appendLe(wav, 16, 4);
    appendLe(wav, 1, 2); // PCM
    appendLe(wav, 1, 2); // mono
    appendLe(wav, rate, 4);
    appendLe(wav, rate * 2, 4); // bytes per second
    appendLe(wav, 2, 2);        // block align
    appendLe(wav, 16, 2);       // bits
    wav.append("data");
    appendLe(wav, quint32(data.size()), 4);
    return wav + data;
}

// Format 0, 96 ticks per quarter at the default 120 beats a minute: one
// note of `seconds` on instrument `program` (0, a piano), or the same length
// without a note.
inline QByteArray noteMidi(double seconds, bool withNote = true, char program = 0)
{
    const quint32 ticks = quint32(seconds * 192);
    auto delta = [](QByteArray &out, quint32 v) {
        QByteArray bytes;
        bytes.prepend(char(v & 0x7F));
        while (v >>= 7)
            bytes.prepend(char(0x80 | (v & 0x7F)));
        out.append(bytes);
    };
    QByteArray track;
    delta(track, 0);
    track.append('\xC0'); // the instrument: 0 a piano
    track.append(program);
    if (withNote) {
        delta(track, 0);
        track.append("\x90\x45\x70", 3); // A4 on
        delta(track, ticks);
        track.append("\x80\x45\x40", 3); // off
    } else {
        delta(track, ticks);
        track.append("\xB0\x07\x64", 3); // a volume change, no note
    }
    delta(track, 0);
    track.append("\xFF\x2F\x00", 3); // end of track
    QByteArray smf("MThd");
    appendBe(smf, 6, 4);
    appendBe(smf, 0, 2);
    appendBe(smf, 1, 2);
    appendBe(smf, 96, 2);
    smf.append("MTrk");
    appendBe(smf, quint32(track.size()), 4);
    return smf + track;
}

// The sound players this process started that still run.
inline QList<int> soundPlayers()
{
    QList<int> pids;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(::getpid()));
    if (!children.open(QIODevice::ReadOnly))
        return pids;
    for (const QByteArray &word : children.readAll().split(' ')) {
        const int pid = word.trimmed().toInt();
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ..."
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (line.mid(open + 1, close - open - 1) == "kirimo-sound" && line.mid(close + 2, 1) != "Z")
            pids << pid;
    }
    return pids;
}

} // namespace kirimo::test
