// The sound device on SDL's dummy output, played by the sound player
// process: that the player starts only for the first sound and ends once the
// output closes (SDL never comes into this process), that a preview sounds
// once and a bell again, that the devices of the preview, the bell and the
// notice play side by side, and that a player that is missing, crashes or
// hangs leaves the program silent, never stuck. Which command orders end in
// sound is heard in test_sound_disk.

#include "shared/platform/soundbackend_sdl.h"
#include "shared/sound/sounddevice.h"
#include "tests/platform/soundfixtures.h"

#include <dlfcn.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kirimo;

namespace {
// Whether SDL has been loaded into this process.
bool sdlLoaded()
{
    void *h = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

} // namespace
using namespace kirimo::test;

class TestSound : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<SoundBackend> m_backend = newSdlSoundBackend(QStringLiteral(KIRIMO_SOUND_PLAYER));
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static void send(SoundDevice &device, const QStringList &commands)
    {
        for (const QString &c : commands)
            device.command(*soundCommandNamed(c));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeFile(path("long.wav"), toneWav(4.0)));
        QVERIFY(writeFile(path("short.wav"), toneWav(0.3)));
        QVERIFY(writeFile(path("tune.mid"), noteMidi(4.0)));
        SoundBackend::install(m_backend.get());
    }
    void cleanupTestCase() { SoundBackend::install(nullptr); }

    // Must run first: nothing before it may have sounded in this process.
    void playerRunsOnlyWhileTheOutputIsOpen()
    {
        SoundDevice device;
        device.setFileName(path("short.wav"));
        send(device, {"Open", "Prev"});
        QTest::qWait(300);
        QVERIFY(soundPlayers().isEmpty());

        send(device, {"Play"});
        QTRY_COMPARE(soundPlayers().size(), 1);
        QTRY_VERIFY(device.isPlaying());
        // Played to its end, then the output closes after a few seconds of
        // silence and the player ends.
        QTRY_VERIFY_WITH_TIMEOUT(!device.isPlaying(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(soundPlayers().isEmpty(), 8000);

        // The next sound starts another player, which is given the file.
        send(device, {"Prev", "Play"});
        QTRY_VERIFY(device.isPlaying());
        QCOMPARE(soundPlayers().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!device.isPlaying(), 3000);
        QVERIFY(!sdlLoaded());
    }

    void previewSoundsOnceAndBellRepeats()
    {
        SoundDevice device;
        device.setFileName(path("short.wav"));
        send(device, {"Open", "Prev", "Sound"});
        QTRY_VERIFY(device.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!device.isPlaying(), 3000);
        QTest::qWait(300);
        QVERIFY(!device.isPlaying());

        // A file played to its end sounds again on the bell's next ring.
        send(device, {"Prev", "Play"});
        QTRY_VERIFY(device.isPlaying());
    }

    void devicesPlaySideBySide()
    {
        SoundDevice preview, notice;
        auto bell = std::make_unique<SoundDevice>();
        preview.setFileName(path("long.wav"));
        bell->setDeviceType("WaveAudio");
        bell->setFileName(path("long.wav"));
        notice.setDeviceType("Sequencer");
        notice.setFileName(path("tune.mid"));

        send(preview, {"Open", "Prev", "Sound"});
        send(*bell, {"Open", "Prev", "Play"});
        send(notice, {"Close", "Open", "Prev", "Play"});
        QTRY_VERIFY(preview.isPlaying() && bell->isPlaying() && notice.isPlaying());

        // Stopping or removing one leaves the others sounding.
        bell->command(SoundCommand::Stop);
        QTRY_VERIFY(!bell->isPlaying());
        bell.reset();
        QTest::qWait(200);
        QVERIFY(preview.isPlaying());
        QVERIFY(notice.isPlaying());

        // There is one music stream: a second MIDI device takes it over.
        SoundDevice other;
        other.setFileName(path("tune.mid"));
        send(other, {"Open", "Play"});
        QTRY_VERIFY(other.isPlaying());
        QTRY_VERIFY(!notice.isPlaying());
        QVERIFY(preview.isPlaying());

        // The notice's "Stop" must not silence the music it no longer owns.
        notice.command(SoundCommand::Stop);
        QTest::qWait(200);
        QVERIFY(other.isPlaying());
    }

    // A player that is not there, crashes or hangs: the device falls silent
    // and no call waits for it. Within the wait after a fault no other is
    // started; after it, the bell sounds again.
    void playerFaultsLeaveTheProgramSilent_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << "missing";
        QTest::newRow("crashes") << "crashes";
        QTest::newRow("hangs") << "hangs";
    }

    void playerFaultsLeaveTheProgramSilent()
    {
        QFETCH(QString, fault);
        QTRY_VERIFY_WITH_TIMEOUT(soundPlayers().isEmpty(), 8000); // those of the tests before
        const bool missing = fault == "missing";
        const auto backend = newSdlSoundBackend(missing ? path("no player") : QStringLiteral(KIRIMO_SOUND_PLAYER),
                                                std::chrono::milliseconds(1500));
        SoundDevice bell(*backend);
        bell.setFileName(path("long.wav"));
        send(bell, {"Open", "Prev", "Play"});
        if (missing) {
            QVERIFY(!bell.isPlaying());
        } else {
            QTRY_VERIFY(bell.isPlaying());
            QTRY_COMPARE(soundPlayers().size(), 1);
            const int pid = soundPlayers().constFirst();
            if (fault == "crashes") {
                QCOMPARE(::kill(pid, SIGKILL), 0);
                QTRY_VERIFY(!bell.isPlaying());
            } else {
                QCOMPARE(::kill(pid, SIGSTOP), 0);
                // The bell rings on; its calls pile up unread until the
                // player is given up.
                QElapsedTimer t;
                t.start();
                for (int i = 0; i < 5000 && bell.isPlaying(); ++i)
                    send(bell, {"Prev", "Play"});
                QVERIFY(!bell.isPlaying());
                QVERIFY2(t.elapsed() < 2000, qPrintable(QString("%1 ms").arg(t.elapsed())));
            }
            QTRY_VERIFY(soundPlayers().isEmpty());
        }
        QElapsedTimer t;
        t.start();
        send(bell, {"Prev", "Play"});
        QVERIFY(!bell.isPlaying());
        QVERIFY(soundPlayers().isEmpty());
        QVERIFY(t.elapsed() < 100);
        if (missing)
            return;
        QTest::qWait(1600);
        send(bell, {"Prev", "Play"});
        QTRY_VERIFY(bell.isPlaying());
        QCOMPARE(soundPlayers().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
