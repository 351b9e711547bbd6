#pragma once
// This system's audio: SDL2_mixer, played by a small player process of its
// own (kirimo-sound, beside the program), started by the first sound and
// ending once the output has closed. So nothing of SDL, the audio server's
// client or the MIDI synthesizer stays in the program after a sound.

#include "shared/platform/soundbackend.h"

#include <QString>

#include <chrono>
#include <memory>

namespace kirimo {

// kirimo-sound in the folder of the running program's own file (never
// looked up on PATH); empty when that file is not known.
QString soundPlayerPath();

// A backend whose voices sound through the player at `playerPath`. A player
// that cannot be started, or that ends unasked, leaves the voices silent;
// no other is started for `retryAfter`.
std::unique_ptr<SoundBackend> newSdlSoundBackend(const QString &playerPath,
                                                 std::chrono::milliseconds retryAfter = std::chrono::seconds(10));

} // namespace kirimo
