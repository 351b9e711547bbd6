#include "shared/platform/soundbackend_sdl.h"

#include "shared/platform/soundwire_sdl.h"

#include <QByteArray>
#include <QFile>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// The voices' calls go to the player process (soundplayer_sdl.cpp) as they
// are made and return at once; its reports (a voice started, fell silent,
// the output closed) come back to a reader thread that lives as long as the
// player. The player is started by a sound when none runs, given the files
// the voices hold, and let go when it says the output closed and no call is
// on its way to it. What the program keeps of it afterwards: nothing but
// this bookkeeping.

namespace kirimo {

namespace {

using namespace soundwire;
using Clock = std::chrono::steady_clock;

constexpr int kMaxChannels = 64;

struct VoiceState {
    int id = 0;
    int channel = -1;
    // Under the hub's lock.
    bool open = false;
    QByteArray fileName; // UTF-8, as SDL takes it
    bool midi = false;
    // Read by isPlaying() without the lock.
    std::atomic<int> pendingStarts{0}; // sent to the player, not yet carried out
    std::atomic<bool> sounding{false};
};

// One player process, from its start until it has been let go or has ended.
struct Link {
    int fd = -1;
    pid_t pid = -1;
    std::uint32_t lastSent = 0;
};

class Hub : public std::enable_shared_from_this<Hub>
{
public:
    Hub(QString player, std::chrono::milliseconds retryAfter)
        : m_player(QFile::encodeName(player))
        , m_retryAfter(retryAfter)
    {}

    std::shared_ptr<VoiceState> addVoice()
    {
        auto state = std::make_shared<VoiceState>();
        std::lock_guard lock(m_mutex);
        state->id = ++m_lastId;
        for (int c = 0; c < kMaxChannels; ++c) {
            if (!m_channelInUse[c]) {
                m_channelInUse[c] = true;
                state->channel = c;
                break;
            }
        }
        m_voices[state->id] = state;
        return state;
    }

    void post(VoiceState &v, Op op, const QString &path = QString(), SoundKind kind = SoundKind::Wave)
    {
        std::lock_guard lock(m_mutex);
        switch (op) {
        case Op::Load:
            v.open = !path.isEmpty();
            v.fileName = path.toUtf8();
            v.midi = kind == SoundKind::Midi;
            break;
        case Op::Unload:
            v.open = false;
            v.fileName.clear();
            break;
        case Op::Release:
            if (v.channel >= 0)
                m_channelInUse[v.channel] = false;
            m_voices.erase(v.id);
            break;
        default:
            break;
        }
        const bool start = op == Op::PlayFromStart || op == Op::Resume;
        // Without a player nothing sounds: only a sound needs one.
        if (!m_link && !(start && v.open && startPlayerLocked()))
            return;
        if (start)
            ++v.pendingStarts;
        sendLocked(v, op);
    }

private:
    // Sends one call; a player that does not take it at once (it hangs, or
    // has ended) is stopped, and the voices fall silent.
    void sendLocked(const VoiceState &v, Op op)
    {
        const QByteArray path = op == Op::Load ? v.fileName : QByteArray();
        Command c;
        c.seq = ++m_link->lastSent;
        c.voice = v.id;
        c.channel = v.channel;
        c.op = op;
        c.midi = v.midi;
        c.pathBytes = std::uint32_t(path.size());
        char packet[sizeof c + kMaxPath];
        if (c.pathBytes > kMaxPath)
            return; // no such file name reaches here: the device opened the file
        std::memcpy(packet, &c, sizeof c);
        std::memcpy(packet + sizeof c, path.constData(), c.pathBytes);
        const std::size_t size = sizeof c + c.pathBytes;
        if (::send(m_link->fd, packet, size, MSG_DONTWAIT | MSG_NOSIGNAL) != ssize_t(size))
            dropLinkLocked(true);
    }

    bool startPlayerLocked()
    {
        if (m_failed && Clock::now() - m_failedAt < m_retryAfter)
            return false;
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
            return failedLocked();
        posix_spawn_file_actions_t files;
        posix_spawnattr_t attr;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, sv[1], STDIN_FILENO);
        posix_spawnattr_init(&attr);
        // Signals as a new program has them, whatever this one blocks or
        // handles.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        char name[] = "kirimo-sound";
        char *argv[] = {name, nullptr};
        pid_t pid = -1;
        // The player inherits the environment: SDL's choice of output with it.
        const int rc =
            m_player.isEmpty() ? ENOENT : ::posix_spawn(&pid, m_player.constData(), &files, &attr, argv, environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
        ::close(sv[1]);
        if (rc != 0) {
            ::close(sv[0]);
            return failedLocked();
        }
        m_link = std::make_shared<Link>();
        m_link->fd = sv[0];
        m_link->pid = pid;
        std::thread([hub = shared_from_this(), link = m_link] { hub->readReports(link); }).detach();
        // A new player knows no file yet.
        for (const auto &[id, voice] : m_voices) {
            if (voice->open && m_link)
                sendLocked(*voice, Op::Load);
        }
        return m_link != nullptr;
    }

    bool failedLocked()
    {
        m_failed = true;
        m_failedAt = Clock::now();
        return false;
    }

    void silenceLocked()
    {
        for (const auto &[id, voice] : m_voices) {
            voice->sounding = false;
            voice->pendingStarts = 0;
        }
    }

    // Lets the player go, or stops one that failed; its reader closes the
    // socket and collects the process.
    void dropLinkLocked(bool failed)
    {
        if (failed) {
            ::kill(m_link->pid, SIGKILL);
            ::shutdown(m_link->fd, SHUT_RDWR);
            failedLocked();
        } else {
            // The player ends at the end of its input.
            ::shutdown(m_link->fd, SHUT_WR);
        }
        m_link.reset();
        silenceLocked();
    }

    void readReports(const std::shared_ptr<Link> &link)
    {
        for (;;) {
            Report r;
            const ssize_t n = ::recv(link->fd, &r, sizeof r, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n != ssize_t(sizeof r))
                break;
            std::lock_guard lock(m_mutex);
            if (m_link != link)
                continue; // let go: only its end is awaited
            const auto it = m_voices.find(r.voice);
            switch (r.what) {
            case What::Started:
                if (it != m_voices.end()) {
                    // Sounding first: isPlaying() never sees a gap.
                    it->second->sounding = r.sounding != 0;
                    if (it->second->pendingStarts > 0)
                        --it->second->pendingStarts;
                }
                break;
            case What::Sounding:
                if (it != m_voices.end())
                    it->second->sounding = r.sounding != 0;
                break;
            case What::Idle:
                // Calls sent after the ones it had carried out keep it.
                if (r.seq == link->lastSent)
                    dropLinkLocked(false);
                break;
            }
        }
        {
            std::lock_guard lock(m_mutex);
            // Ended unasked (it crashed, or its libraries are missing).
            if (m_link == link)
                dropLinkLocked(true);
        }
        ::close(link->fd);
        while (::waitpid(link->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    const QByteArray m_player;
    const std::chrono::milliseconds m_retryAfter;
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<VoiceState>> m_voices;
    int m_lastId = 0;
    std::array<bool, kMaxChannels> m_channelInUse{};
    std::shared_ptr<Link> m_link;
    bool m_failed = false;
    Clock::time_point m_failedAt;
};

class SdlVoice : public SoundVoice
{
public:
    explicit SdlVoice(std::shared_ptr<Hub> hub)
        : m_hub(std::move(hub))
        , m_state(m_hub->addVoice())
    {}
    ~SdlVoice() override { m_hub->post(*m_state, Op::Release); }

    void load(const QString &path, SoundKind kind) override { m_hub->post(*m_state, Op::Load, path, kind); }
    void unload() override { m_hub->post(*m_state, Op::Unload); }
    void playFromStart() override { m_hub->post(*m_state, Op::PlayFromStart); }
    void resume() override { m_hub->post(*m_state, Op::Resume); }
    void pause() override { m_hub->post(*m_state, Op::Pause); }
    void rewind() override { m_hub->post(*m_state, Op::Rewind); }
    // Counts as playing from the call on, before the player gets to it.
    bool isPlaying() const override { return m_state->pendingStarts > 0 || m_state->sounding; }

private:
    std::shared_ptr<Hub> m_hub;
    std::shared_ptr<VoiceState> m_state;
};

class SdlBackend : public SoundBackend
{
public:
    SdlBackend(const QString &player, std::chrono::milliseconds retryAfter)
        : m_hub(std::make_shared<Hub>(player, retryAfter))
    {}
    std::unique_ptr<SoundVoice> newVoice() override { return std::make_unique<SdlVoice>(m_hub); }

private:
    std::shared_ptr<Hub> m_hub;
};

} // namespace

QString soundPlayerPath()
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return QString();
    const QByteArray path(self, n);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QString();
    return QFile::decodeName(path.left(slash + 1) + kPlayerName);
}

std::unique_ptr<SoundBackend> newSdlSoundBackend(const QString &playerPath, std::chrono::milliseconds retryAfter)
{
    return std::make_unique<SdlBackend>(playerPath, retryAfter);
}

SoundBackend &defaultSoundBackend()
{
    static SdlBackend backend(soundPlayerPath(), std::chrono::seconds(10));
    return backend;
}

} // namespace kirimo
