#pragma once
// What a sound device asks of the system's audio: one voice per device, each
// holding one file at a time. Every call returns at once; the voice carries
// the calls out in the background, in the order they were made. Nothing is
// reported: a missing output or a file that cannot be played leaves the voice
// silent. A port adds its own backend beside the one for this system.

#include <QString>

#include <memory>

namespace kirimo {

enum class SoundKind { Wave, Midi };

class SoundVoice
{
public:
    virtual ~SoundVoice() = default; // falls silent and releases its file

    // Holds `path` for playing; what sounded before falls silent. Nothing is
    // heard yet.
    virtual void load(const QString &path, SoundKind kind) = 0;
    // Falls silent and releases the file.
    virtual void unload() = 0;
    // Plays the file from its start, cutting off what sounded.
    virtual void playFromStart() = 0;
    // Goes on where pause() left off; from the start when nothing is paused
    // and nothing sounds; nothing while the file sounds.
    virtual void resume() = 0;
    // Silent at once, keeping the place for resume(); nothing when the file
    // does not sound.
    virtual void pause() = 0;
    // Silent at once, back to the start.
    virtual void rewind() = 0;
    // From a playFromStart() or resume() until the sound ends or is silenced.
    virtual bool isPlaying() const = 0;
};

class SoundBackend
{
public:
    virtual ~SoundBackend() = default;
    virtual std::unique_ptr<SoundVoice> newVoice() = 0;

    // The backend new devices use: this system's unless a test installed
    // another.
    static SoundBackend &current();
    // Installs `backend` (not owned); nullptr restores the system's.
    static void install(SoundBackend *backend);
};

// This system's audio, for the whole run.
SoundBackend &defaultSoundBackend();

} // namespace kirimo
