// The sound device on SDL's dummy output: that the output opens only for the
// first sound, that a preview sounds once and a bell again, and that the
// devices of the preview, the bell and the notice play side by side. Which
// command orders end in sound is heard in test_sound_disk.

#include "shared/sound/sounddevice.h"
#include "tests/platform/soundfixtures.h"

#include <dlfcn.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace kirimo;

namespace {
// Whether SDL has been loaded into this process yet.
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
    }

    // Must run first: nothing before it may have sounded in this process.
    void outputOpensOnlyForTheFirstSound()
    {
        SoundDevice device;
        device.setFileName(path("long.wav"));
        send(device, {"Open", "Prev"});
        QTest::qWait(300);
        QVERIFY(!sdlLoaded());

        send(device, {"Play"});
        QTRY_VERIFY(sdlLoaded());
        QTRY_VERIFY(device.isPlaying());
        device.command(SoundCommand::Stop);
        QTRY_VERIFY(!device.isPlaying());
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
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
