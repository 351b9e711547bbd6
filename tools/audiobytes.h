#pragma once
// Byte writers for the sound files shipped in the data folder: RIFF WAVE
// (16-bit PCM, mono) and Standard MIDI Files (format 0).

#include <QByteArray>
#include <QList>
#include <vector>

namespace kirimo::assets {

// Samples in -1..1, clipped; little-endian 16-bit PCM, one channel.
QByteArray riffWave(const std::vector<double> &samples, int sampleRate);

struct MidiNote {
    int channel;  // 0..15
    int key;      // 0..127
    int velocity; // 1..127
    int startTick;
    int lengthTicks;
};

struct MidiTune {
    int ticksPerQuarter = 480;
    int microsPerQuarter = 500000;
    QList<QPair<int, int>> programs; // channel, General MIDI program (0-based)
    QList<MidiNote> notes;
};

// Format 0: one track with tempo, program changes, notes and end of track.
QByteArray standardMidiFile(const MidiTune &tune);

} // namespace kirimo::assets
