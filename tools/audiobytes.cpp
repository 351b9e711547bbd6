/*
 * Builds whole WAVE and MIDI files as byte arrays in memory and leaves saving them to the caller.
 * WAVE numbers are little-endian and MIDI numbers big-endian, so riffWave writes through putLe and
 * standardMidiFile through putBe and putVarLen. The MIDI side collects events at absolute ticks,
 * sorts them, then writes the gaps between neighbours.
 */
#include "tools/audiobytes.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace kirimo::assets {

namespace {

void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

void putBe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// MIDI variable-length quantity: 7 bits per byte, high bit set on all but the last.
void putVarLen(QByteArray &out, quint32 value)
{
    // Five bytes hold 32 bits at 7 per byte. The groups are found lowest first and appended in
    // reverse: 480 gives 0x60, then 0x83, and is written as 83 60.
    char buf[5];
    int n = 0;
    buf[n++] = char(value & 0x7f);
    while ((value >>= 7) != 0)
        buf[n++] = char(0x80 | (value & 0x7f));
    while (n > 0)
        out.append(buf[--n]);
}

} // namespace

QByteArray riffWave(const std::vector<double> &samples, int sampleRate)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out.append("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    putLe(out, 36 + dataBytes, 4);
    out.append("WAVE");
    out.append("fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, quint32(sampleRate), 4);
    putLe(out, quint32(sampleRate) * 2, 4); // bytes per second
    putLe(out, 2, 2);                       // block align
    putLe(out, 16, 2);                      // bits per sample
    out.append("data");
    putLe(out, dataBytes, 4);
    for (double s : samples) {
        const double clipped = std::clamp(s, -1.0, 1.0);
        const auto v = qint16(std::lround(clipped * 32767.0));
        putLe(out, quint16(v), 2);
    }
    return out;
}

QByteArray standardMidiFile(const MidiTune &tune)
{
    struct Event {
        int tick;
        int order; // note-offs before note-ons at the same tick
        QByteArray bytes;
    };
    std::vector<Event> events;
    QByteArray tempo("\xff\x51\x03", 3);
    putBe(tempo, quint32(tune.microsPerQuarter), 3);
    events.push_back({0, 0, tempo});
    for (const auto &[channel, program] : tune.programs) {
        QByteArray pc;
        pc.append(char(0xc0 | (channel & 0x0f)));
        pc.append(char(program & 0x7f));
        events.push_back({0, 1, pc});
    }
    for (const MidiNote &n : tune.notes) {
        QByteArray on, off;
        on.append(char(0x90 | (n.channel & 0x0f)));
        on.append(char(n.key & 0x7f));
        on.append(char(n.velocity & 0x7f));
        off.append(char(0x80 | (n.channel & 0x0f)));
        off.append(char(n.key & 0x7f));
        off.append(char(0x40));
        // Offs sort before ons, so a key struck again at the tick where it ends is not cut off.
        // Lengths must be above 0, or a note's off would precede its own on.
        events.push_back({n.startTick, 3, on});
        events.push_back({n.startTick + n.lengthTicks, 2, off});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    QByteArray track;
    int last = 0;
    for (const Event &e : events) {
        // With start ticks of 0 or more, the sort keeps this gap from going negative and wrapping
        // in the unsigned cast.
        putVarLen(track, quint32(e.tick - last));
        track.append(e.bytes);
        last = e.tick;
    }
    putVarLen(track, 0);
    // The explicit length keeps the closing zero byte.
    track.append("\xff\x2f\x00", 3);

    QByteArray out("MThd");
    putBe(out, 6, 4);
    putBe(out, 0, 2); // format 0
    putBe(out, 1, 2); // one track
    putBe(out, quint32(tune.ticksPerQuarter), 2);
    out.append("MTrk");
    putBe(out, quint32(track.size()), 4);
    out.append(track);
    return out;
}

} // namespace kirimo::assets
