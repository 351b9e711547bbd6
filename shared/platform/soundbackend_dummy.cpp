// No audio: every voice stays silent.

#include "shared/platform/soundbackend.h"

namespace kirimo {

namespace {
// Keeps no state, so calls may come in any order and isPlaying() is false even right after
// playFromStart().
class SilentVoice : public SoundVoice
{
public:
    void load(const QString &, SoundKind) override {}
    void unload() override {}
    void playFromStart() override {}
    void resume() override {}
    void pause() override {}
    void rewind() override {}
    bool isPlaying() const override { return false; }
};

class SilentBackend : public SoundBackend
{
public:
    std::unique_ptr<SoundVoice> newVoice() override { return std::make_unique<SilentVoice>(); }
};
} // namespace

SoundBackend &defaultSoundBackend()
{
    // Built on the first call; later calls return the same object.
    static SilentBackend backend;
    return backend;
}

} // namespace kirimo
