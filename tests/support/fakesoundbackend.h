#pragma once
// A sound backend that plays nothing and records what would be heard, and
// when: a file starting from its beginning, going on where it was paused, or
// falling silent. It is in use for as long as it lives (as FakeClock): every
// sound device made meanwhile sounds through it, and the system's backend is
// back when it goes. A sound lasts until it is silenced. For the tests that
// link kirimo_platform.

#include "shared/platform/soundbackend.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kirimo::test {

class FakeSoundBackend : public SoundBackend
{
public:
    struct Heard {
        enum What { FromStart, Resumed, Stopped };
        What what;
        QString file;
        qint64 atMs; // since the backend was made
    };

    FakeSoundBackend()
        : m_log(std::make_shared<Log>())
    {
        m_log->clock.start();
        SoundBackend::install(this);
    }
    ~FakeSoundBackend() override { SoundBackend::install(nullptr); }
    FakeSoundBackend(const FakeSoundBackend &) = delete;
    FakeSoundBackend &operator=(const FakeSoundBackend &) = delete;

    std::unique_ptr<SoundVoice> newVoice() override { return std::make_unique<Voice>(m_log); }

    QList<Heard> events() const { return m_log->events; }
    // One line per event, "start FILE", "resume FILE" or "stop FILE", with
    // `folder` cut off the front of the file names that lie in it.
    QStringList heard(const QString &folder = QString()) const
    {
        static const char *const words[] = {"start ", "resume ", "stop "};
        QStringList out;
        for (const Heard &h : m_log->events) {
            const QString file = !folder.isEmpty() && h.file.startsWith(folder) ? h.file.mid(folder.size()) : h.file;
            out.append(QLatin1String(words[h.what]) + file);
        }
        return out;
    }
    qint64 elapsedMs() const { return m_log->clock.elapsed(); }

private:
    // Shared with the voices, which may outlive the backend (a window
    // deleted later).
    struct Log {
        QElapsedTimer clock;
        QList<Heard> events;
        void add(Heard::What what, const QString &file) { events.append({what, file, clock.elapsed()}); }
    };

    class Voice : public SoundVoice
    {
    public:
        explicit Voice(std::shared_ptr<Log> log)
            : m_log(std::move(log))
        {}
        ~Voice() override { silence(false); }

        void load(const QString &path, SoundKind) override
        {
            silence(false);
            m_file = path;
        }
        void unload() override
        {
            silence(false);
            m_file.clear();
        }
        void playFromStart() override
        {
            if (m_file.isEmpty())
                return;
            m_log->add(Heard::FromStart, m_file);
            m_sounding = true;
            m_paused = false;
        }
        void resume() override
        {
            if (m_file.isEmpty() || m_sounding)
                return;
            m_log->add(m_paused ? Heard::Resumed : Heard::FromStart, m_file);
            m_sounding = true;
            m_paused = false;
        }
        void pause() override { silence(true); }
        void rewind() override { silence(false); }
        bool isPlaying() const override { return m_sounding; }

    private:
        void silence(bool keepPlace)
        {
            if (m_sounding) {
                m_log->add(Heard::Stopped, m_file);
                m_sounding = false;
                m_paused = keepPlace;
            } else if (!keepPlace) {
                m_paused = false;
            }
        }

        std::shared_ptr<Log> m_log;
        QString m_file;
        bool m_sounding = false;
        bool m_paused = false;
    };

    std::shared_ptr<Log> m_log;
};

} // namespace kirimo::test
