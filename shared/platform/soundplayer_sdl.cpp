// kirimo-sound: the programs' sound player. A program starts it for its first
// sound, with one end of a packet socket as standard input, and sends it the
// calls of its voices (soundwire_sdl.h). SDL2_mixer plays them. Once nothing
// has sounded for a while it closes the output and says so; the program then
// lets it go (closes the socket) unless more calls are on their way, and it
// ends: what SDL, its audio server's client and the MIDI synthesizer hold
// goes with the process, which a library once loaded never gives back.
// It also ends when the program does (the socket's end, or the parent's death
// signal while the output hangs).

#include "shared/platform/soundwire_sdl.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

// SDL_mixer makes a FluidSynth synthesizer of its own for every tune it
// loads and offers no way to its settings. This definition comes before
// FluidSynth's in the lookup (the player exports it), so each synthesizer
// is made with dynamic sample loading: it reads only the samples of the
// instruments a tune selects instead of the whole soundfont, which takes
// a third less time before the tune sounds and less memory while it does.
// Where SDL_mixer opens FluidSynth itself (dlopen), this is not called and
// nothing changes.
struct _fluid_hashtable_t;
extern "C" _fluid_hashtable_t *new_fluid_settings()
{
    using New = _fluid_hashtable_t *(*)();
    using SetInt = int (*)(_fluid_hashtable_t *, const char *, int);
    static const auto real = reinterpret_cast<New>(::dlsym(RTLD_NEXT, "new_fluid_settings"));
    static const auto setInt = reinterpret_cast<SetInt>(::dlsym(RTLD_NEXT, "fluid_settings_setint"));
    _fluid_hashtable_t *settings = real ? real() : nullptr;
    if (settings && setInt)
        setInt(settings, "synth.dynamic-sample-loading", 1);
    return settings;
}

namespace {

using namespace kirimo::soundwire;
using Clock = std::chrono::steady_clock;

constexpr int kMaxChannels = 64;
constexpr int kChannelsAtOpen = 16;

// An open output mixes silence all the time (and keeps the processor awake):
// it is closed once nothing has sounded for this long. Checked this often
// while something sounds.
constexpr auto kIdleClose = std::chrono::seconds(3);
constexpr int kSoundingPollMs = 500;

// Set here when a channel starts, cleared by SDL_mixer (audio thread) when it
// ends or is halted, and on pause. The finished hooks wake the main loop.
std::array<std::atomic<bool>, kMaxChannels> g_channelSounding{};
std::atomic<int> g_musicOwner{0};
std::atomic<bool> g_musicSounding{false};
int g_wake = -1;

void wakeMainLoop()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake, &one, sizeof one);
}

void SDLCALL channelFinished(int channel)
{
    if (channel >= 0 && channel < kMaxChannels)
        g_channelSounding[channel] = false;
    wakeMainLoop();
}

void SDLCALL musicFinished()
{
    g_musicSounding = false;
    wakeMainLoop();
}

struct Voice {
    int channel = -1;
    bool open = false;
    std::string fileName; // UTF-8, as SDL takes it
    bool midi = false;
    Mix_Chunk *chunk = nullptr;
    Mix_Music *music = nullptr;
    bool loadTried = false;
    bool paused = false;
    bool reportedSounding = false;
};

// Each voice owns one mixer channel for its WAV sounds, so several devices
// (preview, bell, notice) sound side by side. SDL_mixer has one music stream
// only; MIDI files go there, and the voice that plays music last owns it.
class Player
{
public:
    explicit Player(int socket)
        : m_socket(socket)
    {}

    int run()
    {
        m_lastSound = Clock::now();
        for (;;) {
            int timeoutMs = -1;
            if (!m_idleSaid) {
                const auto now = Clock::now();
                if (anySounding()) {
                    m_lastSound = now;
                    timeoutMs = kSoundingPollMs;
                } else if (now - m_lastSound >= kIdleClose) {
                    if (m_audioOpen)
                        closeAudio();
                    m_idleSaid = true;
                    if (!send({m_lastSeq, 0, What::Idle, 0, 0}))
                        break;
                    continue;
                } else {
                    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_lastSound + kIdleClose - now);
                    timeoutMs = int(left.count());
                }
            }
            pollfd fds[2] = {{m_socket, POLLIN, 0}, {g_wake, POLLIN, 0}};
            if (::poll(fds, 2, timeoutMs) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[1].revents & POLLIN) {
                std::uint64_t count;
                [[maybe_unused]] const ssize_t n = ::read(g_wake, &count, sizeof count);
                if (!reportChanges())
                    break;
            }
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                // The program's end of the socket closed: it has ended or let
                // this player go.
                if (!receive())
                    break;
            }
        }
        if (m_audioOpen)
            Mix_CloseAudio();
        return 0;
    }

private:
    // One command; false at the socket's end or on a packet that is not one.
    bool receive()
    {
        std::vector<char> packet(sizeof(Command) + kMaxPath);
        const ssize_t n = ::recv(m_socket, packet.data(), packet.size(), 0);
        if (n < 0)
            return errno == EINTR || errno == EAGAIN;
        Command c;
        if (std::size_t(n) < sizeof c)
            return false;
        std::memcpy(&c, packet.data(), sizeof c);
        if (c.pathBytes != std::size_t(n) - sizeof c || c.pathBytes > kMaxPath || c.channel >= kMaxChannels
            || c.op > Op::Release)
            return false;
        m_idleSaid = false;
        m_lastSeq = c.seq;
        carryOut(c, std::string(packet.data() + sizeof c, c.pathBytes));
        m_lastSound = Clock::now();
        return reportChanges();
    }

    bool send(const Report &r) { return ::send(m_socket, &r, sizeof r, MSG_NOSIGNAL) == ssize_t(sizeof r); }

    // Tells the program of every voice that started or fell silent since it
    // was last told.
    bool reportChanges()
    {
        for (auto &[id, v] : m_voices) {
            const bool now = sounding(id, v);
            if (now != v.reportedSounding) {
                v.reportedSounding = now;
                if (!send({m_lastSeq, id, What::Sounding, std::uint8_t(now), 0}))
                    return false;
            }
        }
        return true;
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

    // Closes the output and frees the decoded sounds; the voices keep their
    // files. A voice that was paused starts from the beginning when it plays
    // again.
    void closeAudio()
    {
        for (auto &[id, v] : m_voices) {
            if (v.chunk)
                Mix_FreeChunk(v.chunk);
            if (v.music)
                Mix_FreeMusic(v.music);
            v.chunk = nullptr;
            v.music = nullptr;
            v.loadTried = false;
            v.paused = false;
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Mix_Quit();
        m_musicDecodersLoaded = false;
        g_musicOwner = 0;
        g_musicSounding = false;
        for (auto &c : g_channelSounding)
            c = false;
        m_channelsAllocated = 0;
        m_audioOpen = false;
        m_audioTried = false;
    }

    // Opens the audio output on the first sound. A failed attempt is not
    // repeated for a while, so a machine without audio does not pile up
    // slow attempts behind a bell that rings twice a second.
    bool ensureAudio()
    {
        if (m_audioOpen)
            return true;
        const auto now = Clock::now();
        if (m_audioTried && now - m_lastAttempt < std::chrono::seconds(10))
            return false;
        m_audioTried = true;
        m_lastAttempt = now;

        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL_mixer itself prefers SDL_SOUNDFONTS when it is set.
        const char *fonts = std::getenv("SDL_SOUNDFONTS");
        if (!fonts || !*fonts) {
            static const char *const places[] = {
                "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
                "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/local/share/soundfonts/default.sf2",
            };
            for (const char *place : places) {
                if (::access(place, R_OK) == 0) {
                    Mix_SetSoundFonts(place);
                    break;
                }
            }
        }
        Mix_AllocateChannels(kChannelsAtOpen);
        Mix_ChannelFinished(channelFinished);
        Mix_HookMusicFinished(musicFinished);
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
            Mix_AllocateChannels(m_channelsAllocated);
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
        if (!v.midi) {
            v.chunk = Mix_LoadWAV_RW(SDL_RWFromFile(v.fileName.c_str(), "rb"), 1);
        } else {
            // The synthesizer is loaded by the first tune after the output
            // opened, not with the output: WAV sounds do without it.
            if (!m_musicDecodersLoaded) {
                Mix_Init(MIX_INIT_MID);
                m_musicDecodersLoaded = true;
            }
            v.music = Mix_LoadMUS(v.fileName.c_str());
        }
        return v.chunk || v.music;
    }

    void halt(int id, Voice &v)
    {
        if (!m_audioOpen)
            return;
        if (v.chunk && v.channel >= 0 && v.channel < m_channelsAllocated)
            Mix_HaltChannel(v.channel);
        if (v.music && g_musicOwner == id) {
            Mix_HaltMusic();
            g_musicSounding = false;
        }
        v.paused = false;
    }

    void release(int id, Voice &v)
    {
        halt(id, v);
        if (v.chunk)
            Mix_FreeChunk(v.chunk);
        if (v.music) {
            Mix_FreeMusic(v.music);
            if (g_musicOwner == id)
                g_musicOwner = 0;
        }
        const int channel = v.channel;
        v = Voice();
        v.channel = channel;
    }

    bool start(int id, Voice &v)
    {
        if (!load(v))
            return false;
        halt(id, v);
        if (v.chunk) {
            if (!ensureChannel(v.channel))
                return false;
            g_channelSounding[v.channel] = true;
            if (Mix_PlayChannelTimed(v.channel, v.chunk, 0, -1) < 0) {
                g_channelSounding[v.channel] = false;
                return false;
            }
            return true;
        }
        // Taking the one music stream from another voice silences it. Halt
        // first, so its finished hook cannot clear the flag set below.
        Mix_HaltMusic();
        g_musicOwner = id;
        g_musicSounding = true;
        if (Mix_PlayMusic(v.music, 0) != 0) {
            g_musicSounding = false;
            return false;
        }
        return true;
    }

    bool sounding(int id, const Voice &v) const
    {
        if (v.chunk)
            return v.channel >= 0 && g_channelSounding[v.channel];
        return v.music && g_musicOwner == id && g_musicSounding;
    }

    void carryOut(const Command &c, std::string path)
    {
        const int id = c.voice;
        Voice &v = m_voices[id];
        v.channel = c.channel;
        switch (c.op) {
        case Op::Load:
            release(id, v);
            if (path.empty())
                break;
            v.open = true;
            v.fileName = std::move(path);
            v.midi = c.midi != 0;
            // Decoding waits for the first sound, which also opens the output.
            if (m_audioOpen)
                load(v);
            break;
        case Op::Unload:
            release(id, v);
            break;
        case Op::Release:
            release(id, v);
            m_voices.erase(id);
            return;
        case Op::Rewind:
            if (v.open)
                halt(id, v);
            break;
        case Op::Resume:
            if (!v.open)
                break;
            if (v.paused) {
                v.paused = false;
                if (v.chunk && Mix_Playing(v.channel)) {
                    g_channelSounding[v.channel] = true;
                    Mix_Resume(v.channel);
                } else if (v.music && g_musicOwner == id && Mix_PlayingMusic()) {
                    g_musicSounding = true;
                    Mix_ResumeMusic();
                } else {
                    start(id, v);
                }
            } else if (!sounding(id, v)) {
                start(id, v);
            }
            break;
        case Op::PlayFromStart:
            if (v.open)
                start(id, v);
            break;
        case Op::Pause:
            if (v.open && sounding(id, v)) {
                if (v.chunk) {
                    Mix_Pause(v.channel);
                    g_channelSounding[v.channel] = false;
                } else {
                    Mix_PauseMusic();
                    g_musicSounding = false;
                }
                v.paused = true;
            }
            break;
        }
        if (c.op == Op::Resume || c.op == Op::PlayFromStart) {
            v.reportedSounding = sounding(id, v);
            send({c.seq, id, What::Started, std::uint8_t(v.reportedSounding), 0});
        }
    }

    int m_socket;
    std::map<int, Voice> m_voices;
    std::uint32_t m_lastSeq = 0;
    bool m_idleSaid = false;
    bool m_audioOpen = false;
    bool m_audioTried = false;
    bool m_musicDecodersLoaded = false;
    Clock::time_point m_lastAttempt;
    Clock::time_point m_lastSound;
    int m_channelsAllocated = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Ends with the program that started it, even while the output hangs.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Nothing of the program but the socket: no lock or connection of its
    // stays open here.
    ::close_range(3, ~0U, 0);
    int type = 0;
    socklen_t size = sizeof type;
    if (::getsockopt(STDIN_FILENO, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_SEQPACKET) {
        std::fprintf(stderr, "%s: Kirimo's sound player; the programs start it for their sounds.\n",
                     argc > 0 ? argv[0] : kPlayerName);
        return 2;
    }
    // The parent went before the death signal was asked for: the socket is
    // closed already, and the first read ends the player.
    ::signal(SIGPIPE, SIG_IGN);
    g_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (g_wake < 0)
        return 1;
    SDL_SetMainReady();
    // FluidSynth loads a soundfont's samples on OpenMP threads, which spin
    // while they wait for each other: on a busy machine a tune then starts
    // hundreds of milliseconds late. One thread loads a General MIDI font in
    // some 30 ms. (OpenMP comes with the synthesizer, where it does.)
    using SetThreads = void (*)(int);
    if (const auto setThreads = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        setThreads(1);
    // The player ends on SIGTERM as any process does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return Player(STDIN_FILENO).run();
}
