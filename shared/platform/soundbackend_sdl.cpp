#include "shared/platform/soundbackend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <QByteArray>
#include <QFileInfo>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include <dlfcn.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// SDL and SDL_mixer, with the many libraries they bring, are loaded on the first
// sound only: most runs never make one, and start-up neither waits for them nor
// keeps them in memory. SDL_mixer brings the MIDI synthesizer and its
// libraries (some 60); it is unloaded again once the output closes and
// loaded by the next sound. SDL itself stays: it keeps thread-local data
// whose clean-up must still be there when a thread ends.
struct SdlApi {
    bool ok = false;
    void *mixer = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_ChannelFinished) Mix_ChannelFinished = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) Mix_FreeMusic = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) Mix_HaltMusic = nullptr;
    decltype(&::Mix_HookMusicFinished) Mix_HookMusicFinished = nullptr;
    decltype(&::Mix_Init) Mix_Init = nullptr;
    decltype(&::Mix_LoadMUS) Mix_LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW = nullptr;
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice = nullptr;
    decltype(&::Mix_Pause) Mix_Pause = nullptr;
    decltype(&::Mix_PauseMusic) Mix_PauseMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) Mix_PlayMusic = nullptr;
    decltype(&::Mix_Playing) Mix_Playing = nullptr;
    decltype(&::Mix_PlayingMusic) Mix_PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Mix_Quit = nullptr;
    decltype(&::Mix_Resume) Mix_Resume = nullptr;
    decltype(&::Mix_ResumeMusic) Mix_ResumeMusic = nullptr;
    decltype(&::Mix_SetSoundFonts) Mix_SetSoundFonts = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_RWFromFile) SDL_RWFromFile = nullptr;
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_SetMainReady) SDL_SetMainReady = nullptr;
};

SdlApi loadSdl()
{
    SdlApi a;
    static void *const core = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    // Lazily bound: it is loaded again for the first sound after each close.
    void *mixer = core ? ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_LOCAL) : nullptr;
    if (!mixer || !core) {
        if (mixer)
            ::dlclose(mixer);
        return a;
    }
    a.mixer = mixer;
    auto resolve = [&](auto &fn, const char *name) {
        void *sym = ::dlsym(name[0] == 'M' ? mixer : core, name);
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(sym);
        return sym != nullptr;
    };
    bool ok = true;
    ok = resolve(a.Mix_AllocateChannels, "Mix_AllocateChannels") && ok;
    ok = resolve(a.Mix_ChannelFinished, "Mix_ChannelFinished") && ok;
    ok = resolve(a.Mix_CloseAudio, "Mix_CloseAudio") && ok;
    ok = resolve(a.Mix_FreeChunk, "Mix_FreeChunk") && ok;
    ok = resolve(a.Mix_FreeMusic, "Mix_FreeMusic") && ok;
    ok = resolve(a.Mix_HaltChannel, "Mix_HaltChannel") && ok;
    ok = resolve(a.Mix_HaltMusic, "Mix_HaltMusic") && ok;
    ok = resolve(a.Mix_HookMusicFinished, "Mix_HookMusicFinished") && ok;
    ok = resolve(a.Mix_Init, "Mix_Init") && ok;
    ok = resolve(a.Mix_LoadMUS, "Mix_LoadMUS") && ok;
    ok = resolve(a.Mix_LoadWAV_RW, "Mix_LoadWAV_RW") && ok;
    ok = resolve(a.Mix_OpenAudioDevice, "Mix_OpenAudioDevice") && ok;
    ok = resolve(a.Mix_Pause, "Mix_Pause") && ok;
    ok = resolve(a.Mix_PauseMusic, "Mix_PauseMusic") && ok;
    ok = resolve(a.Mix_PlayChannelTimed, "Mix_PlayChannelTimed") && ok;
    ok = resolve(a.Mix_PlayMusic, "Mix_PlayMusic") && ok;
    ok = resolve(a.Mix_Playing, "Mix_Playing") && ok;
    ok = resolve(a.Mix_PlayingMusic, "Mix_PlayingMusic") && ok;
    ok = resolve(a.Mix_Quit, "Mix_Quit") && ok;
    ok = resolve(a.Mix_Resume, "Mix_Resume") && ok;
    ok = resolve(a.Mix_ResumeMusic, "Mix_ResumeMusic") && ok;
    ok = resolve(a.Mix_SetSoundFonts, "Mix_SetSoundFonts") && ok;
    ok = resolve(a.SDL_InitSubSystem, "SDL_InitSubSystem") && ok;
    ok = resolve(a.SDL_QuitSubSystem, "SDL_QuitSubSystem") && ok;
    ok = resolve(a.SDL_RWFromFile, "SDL_RWFromFile") && ok;
    ok = resolve(a.SDL_SetHint, "SDL_SetHint") && ok;
    ok = resolve(a.SDL_SetMainReady, "SDL_SetMainReady") && ok;
    a.ok = ok;
    return a;
}

// Only ever used on the sound worker thread.
SdlApi &sdlState()
{
    static SdlApi api;
    return api;
}

const SdlApi &sdl()
{
    SdlApi &api = sdlState();
    if (!api.mixer)
        api = loadSdl();
    return api;
}

// After Mix_Quit, with the output closed: nothing of SDL_mixer is in use.
void unloadMixer()
{
    SdlApi &api = sdlState();
    if (api.mixer)
        ::dlclose(api.mixer);
    api = SdlApi();
}

} // namespace

// All SDL_mixer work runs on one worker thread shared by every voice: opening
// the audio output, loading a soundfont for MIDI and decoding a file can each
// take a noticeable time, and none of it may hold up the user interface. A
// call only queues a job; the worker carries the jobs out in order.
//
// Each voice owns one mixer channel for its WAV sounds, so several devices
// (preview, bell, notice) sound side by side. SDL_mixer has one music stream
// only; MIDI files go there, and the voice that plays music last owns it.

namespace kirimo {

namespace {

constexpr int kMaxChannels = 64;
constexpr int kChannelsAtOpen = 16;

// An open output mixes silence all the time (and keeps the processor awake):
// it is closed once nothing has sounded for this long, and opened again by
// the next sound. Checked this often while it is open.
constexpr auto kIdleClose = std::chrono::seconds(3);
constexpr auto kIdlePoll = std::chrono::milliseconds(500);

enum class Op { Load, Unload, PlayFromStart, Resume, Pause, Rewind, Release };

// What the user-interface thread may read of a voice while the worker runs.
struct SharedState {
    int id = 0;
    int channel = -1;
    std::atomic<int> pendingStarts{0}; // plays queued, not yet carried out
};

struct Job {
    std::shared_ptr<SharedState> voice;
    Op op;
    QString fileName;
    SoundKind kind = SoundKind::Wave;
};

// Set on the worker when a channel starts, cleared by SDL_mixer (audio
// thread) when it ends or is halted, and on pause.
std::array<std::atomic<bool>, kMaxChannels> g_channelSounding{};
std::atomic<int> g_musicOwner{0};
std::atomic<bool> g_musicSounding{false};

void SDLCALL channelFinished(int channel)
{
    if (channel >= 0 && channel < kMaxChannels)
        g_channelSounding[channel] = false;
}

void SDLCALL musicFinished() { g_musicSounding = false; }

// Worker-side state of one voice.
struct Voice {
    bool open = false;
    QString fileName;
    SoundKind kind = SoundKind::Wave;
    Mix_Chunk *chunk = nullptr;
    Mix_Music *music = nullptr;
    bool loadTried = false;
    bool paused = false;
};

class AudioEngine
{
public:
    static AudioEngine &instance()
    {
        static AudioEngine engine;
        return engine;
    }

    std::shared_ptr<SharedState> addVoice()
    {
        auto state = std::make_shared<SharedState>();
        std::lock_guard lock(m_mutex);
        state->id = ++m_lastId;
        for (int c = 0; c < kMaxChannels; ++c) {
            if (!m_channelInUse[c]) {
                m_channelInUse[c] = true;
                state->channel = c;
                break;
            }
        }
        return state;
    }

    void post(Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) {
                if (job.op == Op::Release) {
                    // A voice that never sounded has nothing to release.
                    if (job.voice->channel >= 0)
                        m_channelInUse[job.voice->channel] = false;
                    return;
                }
                m_thread = std::thread([this] { run(); });
            }
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    AudioEngine() = default;

    ~AudioEngine()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                while (!m_quit && m_jobs.empty()) {
                    if (!m_audioOpen) {
                        m_wake.wait(lock);
                        continue;
                    }
                    const auto now = std::chrono::steady_clock::now();
                    if (anySounding()) {
                        m_lastSound = now;
                    } else if (now - m_lastSound >= kIdleClose) {
                        lock.unlock();
                        closeAudio();
                        lock.lock();
                        continue;
                    }
                    m_wake.wait_for(lock, kIdlePoll);
                }
                if (m_jobs.empty())
                    break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            carryOut(job);
            m_lastSound = std::chrono::steady_clock::now();
        }
        for (auto &[id, voice] : m_voices)
            release(id, voice);
        m_voices.clear();
        if (m_audioOpen)
            closeAudio();
    }

    bool anySounding() const
    {
        if (g_musicSounding)
            return true;
        for (int c = 0; c < m_channelsAllocated; ++c) {
            if (g_channelSounding[c])
                return true;
        }
        return false;
    }

    // Closes the output and frees the decoded sounds (they are decoded again
    // for the next sound); the voices keep their files. A voice that was
    // paused starts from the beginning when it plays again. SDL_mixer goes
    // too, with the MIDI synthesizer, its libraries and what a tune loaded
    // (the soundfont): several MiB, loaded again by the next sound.
    void closeAudio()
    {
        for (auto &[id, v] : m_voices) {
            if (v.chunk)
                sdl().Mix_FreeChunk(v.chunk);
            if (v.music)
                sdl().Mix_FreeMusic(v.music);
            v.chunk = nullptr;
            v.music = nullptr;
            v.loadTried = false;
            v.paused = false;
        }
        sdl().Mix_CloseAudio();
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl().Mix_Quit();
        m_musicDecodersLoaded = false;
        unloadMixer();
#if defined(__GLIBC__)
        // What was freed here stays with the process (this thread's heap
        // most of all) until it is handed back.
        ::malloc_trim(0);
#endif
        g_musicOwner = 0;
        g_musicSounding = false;
        for (auto &c : g_channelSounding)
            c = false;
        m_channelsAllocated = 0;
        m_audioOpen = false;
        // The next sound opens it again at once.
        m_audioTried = false;
    }

    // Opens the audio output on the first sound. A failed attempt is not
    // repeated for a while, so a machine without audio does not pile up
    // slow attempts behind a bell that rings twice a second.
    bool ensureAudio()
    {
        if (m_audioOpen)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (m_audioTried && now - m_lastAttempt < std::chrono::seconds(10))
            return false;
        m_audioTried = true;
        m_lastAttempt = now;

        if (!sdl().ok)
            return false;
        sdl().SDL_SetMainReady();
        // Qt handles SIGINT/SIGTERM; SDL must not turn them into quit events.
        sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (sdl().Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, 0) != 0) {
            sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL_mixer itself prefers SDL_SOUNDFONTS when it is set.
        if (qEnvironmentVariableIsEmpty("SDL_SOUNDFONTS")) {
            static const char *const places[] = {
                "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
                "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/local/share/soundfonts/default.sf2",
            };
            for (const char *place : places) {
                if (QFileInfo::exists(QString::fromLatin1(place))) {
                    sdl().Mix_SetSoundFonts(place);
                    break;
                }
            }
        }
        sdl().Mix_AllocateChannels(kChannelsAtOpen);
        sdl().Mix_ChannelFinished(channelFinished);
        sdl().Mix_HookMusicFinished(musicFinished);
        m_channelsAllocated = kChannelsAtOpen;
        m_audioOpen = true;
        return true;
    }

    bool ensureChannel(int channel)
    {
        if (channel < 0)
            return false;
        if (channel >= m_channelsAllocated) {
            m_channelsAllocated = std::min(kMaxChannels, std::max(channel + 1, 2 * m_channelsAllocated));
            sdl().Mix_AllocateChannels(m_channelsAllocated);
        }
        return true;
    }

    bool load(Voice &v)
    {
        if (v.chunk || v.music)
            return true;
        if (v.loadTried || !ensureAudio())
            return false;
        v.loadTried = true;
        const QByteArray path = v.fileName.toUtf8(); // SDL takes UTF-8 everywhere
        if (v.kind == SoundKind::Wave) {
            v.chunk = sdl().Mix_LoadWAV_RW(sdl().SDL_RWFromFile(path.constData(), "rb"), 1);
        } else {
            // The synthesizer is loaded by the first tune after the output
            // opened, not with the output: WAV sounds do without it.
            if (!m_musicDecodersLoaded) {
                sdl().Mix_Init(MIX_INIT_MID);
                m_musicDecodersLoaded = true;
            }
            v.music = sdl().Mix_LoadMUS(path.constData());
        }
        return v.chunk || v.music;
    }

    void halt(int id, Voice &v, int channel)
    {
        if (!m_audioOpen)
            return;
        if (v.chunk && channel >= 0 && channel < m_channelsAllocated)
            sdl().Mix_HaltChannel(channel);
        if (v.music && g_musicOwner == id) {
            sdl().Mix_HaltMusic();
            g_musicSounding = false;
        }
        v.paused = false;
    }

    void release(int id, Voice &v, int channel = -1)
    {
        halt(id, v, channel);
        if (v.chunk)
            sdl().Mix_FreeChunk(v.chunk);
        if (v.music) {
            sdl().Mix_FreeMusic(v.music);
            if (g_musicOwner == id)
                g_musicOwner = 0;
        }
        v = Voice();
    }

    bool start(int id, Voice &v, int channel)
    {
        if (!load(v))
            return false;
        halt(id, v, channel);
        if (v.chunk) {
            if (!ensureChannel(channel))
                return false;
            g_channelSounding[channel] = true;
            if (sdl().Mix_PlayChannelTimed(channel, v.chunk, 0, -1) < 0) {
                g_channelSounding[channel] = false;
                return false;
            }
            return true;
        }
        // Taking the one music stream from another voice silences it. Halt
        // first, so its finished hook cannot clear the flag set below.
        sdl().Mix_HaltMusic();
        g_musicOwner = id;
        g_musicSounding = true;
        if (sdl().Mix_PlayMusic(v.music, 0) != 0) {
            g_musicSounding = false;
            return false;
        }
        return true;
    }

    bool sounding(int id, const Voice &v, int channel) const
    {
        if (v.chunk)
            return channel >= 0 && g_channelSounding[channel];
        return v.music && g_musicOwner == id && g_musicSounding;
    }

    void loadVoice(int id, Voice &v, int channel, const Job &job)
    {
        release(id, v, channel);
        if (job.fileName.isEmpty())
            return;
        v.open = true;
        v.fileName = job.fileName;
        v.kind = job.kind;
        // Decoding waits for the first sound, which also opens the output.
        if (m_audioOpen)
            load(v);
    }

    void carryOut(const Job &job)
    {
        const int id = job.voice->id;
        const int channel = job.voice->channel;
        Voice &v = m_voices[id];
        switch (job.op) {
        case Op::Load:
            loadVoice(id, v, channel, job);
            break;
        case Op::Unload:
            release(id, v, channel);
            break;
        case Op::Release:
            release(id, v, channel);
            m_voices.erase(id);
            {
                std::lock_guard lock(m_mutex);
                if (channel >= 0)
                    m_channelInUse[channel] = false;
            }
            return;
        case Op::Rewind:
            if (v.open)
                halt(id, v, channel);
            break;
        case Op::Resume:
            if (!v.open)
                break;
            if (v.paused) {
                v.paused = false;
                if (v.chunk && sdl().Mix_Playing(channel)) {
                    g_channelSounding[channel] = true;
                    sdl().Mix_Resume(channel);
                } else if (v.music && g_musicOwner == id && sdl().Mix_PlayingMusic()) {
                    g_musicSounding = true;
                    sdl().Mix_ResumeMusic();
                } else {
                    start(id, v, channel);
                }
            } else if (!sounding(id, v, channel)) {
                start(id, v, channel);
            }
            break;
        case Op::PlayFromStart:
            if (v.open)
                start(id, v, channel);
            break;
        case Op::Pause:
            if (v.open && sounding(id, v, channel)) {
                if (v.chunk) {
                    sdl().Mix_Pause(channel);
                    g_channelSounding[channel] = false;
                } else {
                    sdl().Mix_PauseMusic();
                    g_musicSounding = false;
                }
                v.paused = true;
            }
            break;
        }
        if (job.op == Op::Resume || job.op == Op::PlayFromStart)
            --job.voice->pendingStarts;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::thread m_thread;
    bool m_quit = false;
    int m_lastId = 0;
    std::array<bool, kMaxChannels> m_channelInUse{};

    // Worker thread only.
    std::map<int, Voice> m_voices;
    bool m_audioOpen = false;
    bool m_audioTried = false;
    bool m_musicDecodersLoaded = false;
    std::chrono::steady_clock::time_point m_lastAttempt;
    std::chrono::steady_clock::time_point m_lastSound;
    int m_channelsAllocated = 0;

public:
    bool isSounding(const SharedState &s)
    {
        // Read without the worker: only atomics that the worker and the mixer set.
        if (s.pendingStarts > 0)
            return true;
        if (s.channel >= 0 && g_channelSounding[s.channel])
            return true;
        return g_musicOwner == s.id && g_musicSounding;
    }
};

class SdlVoice : public SoundVoice
{
public:
    // Only bookkeeping here: nothing of SDL is touched before the first sound.
    SdlVoice()
        : m_state(AudioEngine::instance().addVoice())
    {}
    ~SdlVoice() override { post(Op::Release); }

    void load(const QString &path, SoundKind kind) override { post(Op::Load, path, kind); }
    void unload() override { post(Op::Unload); }
    void playFromStart() override { play(Op::PlayFromStart); }
    void resume() override { play(Op::Resume); }
    void pause() override { post(Op::Pause); }
    void rewind() override { post(Op::Rewind); }
    bool isPlaying() const override { return AudioEngine::instance().isSounding(*m_state); }

private:
    void post(Op op, const QString &path = QString(), SoundKind kind = SoundKind::Wave)
    {
        AudioEngine::instance().post(Job{m_state, op, path, kind});
    }
    // Counts as playing from the call on, before the worker gets to it.
    void play(Op op)
    {
        ++m_state->pendingStarts;
        post(op);
    }

    std::shared_ptr<SharedState> m_state;
};

class SdlBackend : public SoundBackend
{
public:
    std::unique_ptr<SoundVoice> newVoice() override { return std::make_unique<SdlVoice>(); }
};

} // namespace

SoundBackend &defaultSoundBackend()
{
    static SdlBackend backend;
    return backend;
}

} // namespace kirimo
