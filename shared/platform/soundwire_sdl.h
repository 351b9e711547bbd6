#pragma once
// What the programs and their sound player (kirimo-sound, a process of its
// own) say to each other over a local packet socket, the player's standard
// input: one record a packet, in the byte order of this machine (both ends
// are built together). Nothing but the standard library, since the player
// links no Qt.

#include <cstdint>

namespace kirimo::soundwire {

// The player's file name, beside the program that starts it.
inline constexpr const char *kPlayerName = "kirimo-sound";

// The longest file name a command carries (in UTF-8).
inline constexpr std::uint32_t kMaxPath = 16384;

enum class Op : std::uint8_t { Load, Unload, PlayFromStart, Resume, Pause, Rewind, Release };

// Program to player: one voice's call, followed in the same packet by
// `pathBytes` of the file name (Load only).
struct Command {
    std::uint32_t seq = 0; // counts every command to this player from 1
    std::int32_t voice = 0;
    std::int32_t channel = -1; // the mixer channel the voice's WAV sounds use
    Op op = Op::Load;
    std::uint8_t midi = 0; // Load: a Standard MIDI file, else WAV
    std::uint16_t reserved = 0;
    std::uint32_t pathBytes = 0;
};

enum class What : std::uint8_t {
    Started,  // a PlayFromStart or Resume carried out; `sounding` says whether it sounds
    Sounding, // the voice started or fell silent otherwise (ended, halted, taken over)
    Idle,     // nothing sounds, the output is closed; `seq` is the last command carried out
};

// Player to program.
struct Report {
    std::uint32_t seq = 0;
    std::int32_t voice = 0;
    What what = What::Idle;
    std::uint8_t sounding = 0;
    std::uint16_t reserved = 0;
};

} // namespace kirimo::soundwire
