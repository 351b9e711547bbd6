// What is really heard: each sound is played in a child process of this test
// whose SDL output goes to a raw file (SDL's disk driver, in real time), and
// sox measures the file. Silent files of the same kind show that the
// measurement tells sound from silence.
//
// Child mode: test_sound_disk --play ORDER FILE

#include "soundfixtures.h"
#include "sounddevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {

// Output format the device opens: 44100 Hz, signed 16-bit, stereo.
const QStringList kRawFormat{"-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2"};

void waitMs(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The command orders of the three owners of a device, and two that time
// "Stop" and a restart against the sound.
int play(const QString &order, const QString &file)
{
    SoundDevice device;
    if (order == "notice") {
        device.setDeviceType("Sequencer");
        device.command("Close");
    } else if (order == "bell") {
        device.setDeviceType("WaveAudio");
    }
    device.setFileName(file);
    device.command("Open");
    device.command("Prev");
    device.command(order == "preview" ? "Sound" : "Play");
    if (!waitFor([&] { return device.isPlaying(); }, 10000))
        return 2;
    if (order == "stop") {
        waitMs(300);
        device.command("Stop");
        waitMs(1500);
    } else if (order == "restart") {
        waitMs(700);
        device.command("Prev");
        device.command("Play");
    }
    waitFor([&] { return !device.isPlaying(); }, 15000);
    waitMs(300);
    device.command("Stop");
    device.command("Close");
    return 0;
}

} // namespace

class TestSoundDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sox;

    // Plays `file` in a child and returns the raw output's file name.
    QString record(const QString &order, const QString &file)
    {
        const QString raw = m_dir.filePath(QFileInfo(file).completeBaseName() + "-" + order + ".raw");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", raw);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--play", order, file});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return QString();
        return raw;
    }

    // sox's "stat" figures of the raw output, optionally only of its
    // sounding part (leading and trailing silence cut off).
    QMap<QString, double> stat(const QString &raw, bool soundingPartOnly)
    {
        QStringList args = kRawFormat;
        args << raw << "-n";
        if (soundingPartOnly)
            args << "silence" << "1" << "0.01" << "1%" << "reverse" << "silence" << "1" << "0.01" << "1%" << "reverse";
        args << "stat";
        QProcess sox;
        sox.start(m_sox, args);
        sox.waitForFinished(60000);
        QMap<QString, double> figures;
        static const QRegularExpression line(R"(^([A-Za-z ()]+):\s+(-?[0-9.e+-]+)\s*$)");
        for (const QString &l : QString::fromLocal8Bit(sox.readAllStandardError()).split('\n')) {
            const auto m = line.match(l.trimmed());
            if (m.hasMatch())
                figures.insert(m.captured(1).trimmed(), m.captured(2).toDouble());
        }
        return figures;
    }

private slots:
    void initTestCase()
    {
        m_sox = QStandardPaths::findExecutable("sox");
        if (m_sox.isEmpty())
            QSKIP("sox is not installed");
        QVERIFY(m_dir.isValid());
        // The data folder's own names, in a folder with blanks.
        QVERIFY(QDir().mkpath(m_dir.filePath("データ ファイル")));
        const QString data = m_dir.filePath("データ ファイル/");
        QVERIFY(writeFile(data + "ピッ.wav", toneWav(0.4, 1760)));
        QVERIFY(writeFile(data + "ピアノ.wav", toneWav(0.8, 440)));
        QVERIFY(writeFile(data + "ぱ.wav", toneWav(0.3, 660)));
        QVERIFY(writeFile(data + "osirase.mid", noteMidi(1.0)));
        QVERIFY(writeFile(data + "silent.wav", toneWav(0.5, 440, 0.0)));
        QVERIFY(writeFile(data + "silent.mid", noteMidi(1.0, false)));
        QVERIFY(writeFile(data + "two seconds.wav", toneWav(2.0, 440)));
    }

    void soundIsHeard_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("heard");

        QTest::newRow("ピッ.wav preview") << "preview" << "ピッ.wav" << true;
        QTest::newRow("ピアノ.wav preview") << "preview" << "ピアノ.wav" << true;
        QTest::newRow("ぱ.wav preview") << "preview" << "ぱ.wav" << true;
        QTest::newRow("ピアノ.wav bell") << "bell" << "ピアノ.wav" << true;
        QTest::newRow("osirase.mid notice") << "notice" << "osirase.mid" << true;
        QTest::newRow("silent wave") << "bell" << "silent.wav" << false;
        QTest::newRow("midi without notes") << "notice" << "silent.mid" << false;
    }

    void soundIsHeard()
    {
        QFETCH(QString, order);
        QFETCH(QString, file);
        QFETCH(bool, heard);

        const QString raw = record(order, m_dir.filePath("データ ファイル/" + file));
        QVERIFY2(!raw.isEmpty(), "the player failed");
        const auto figures = stat(raw, false);
        QVERIFY2(figures.contains("Maximum amplitude"), "sox gave no figures");
        QVERIFY(figures.value("Length (seconds)") > 0.2);
        const double peak = std::max(figures.value("Maximum amplitude"), -figures.value("Minimum amplitude"));
        if (heard)
            QVERIFY2(peak > 0.05, qPrintable(QString("peak %1").arg(peak)));
        else
            QVERIFY2(peak < 0.001, qPrintable(QString("peak %1").arg(peak)));
    }

    // How long the two-second tone sounds: cut short by "Stop" after 0.3 s,
    // lengthened by a restart after 0.7 s.
    void stopAndRestart_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<double>("atLeast");
        QTest::addColumn<double>("atMost");

        QTest::newRow("played through") << "bell" << 1.8 << 2.3;
        QTest::newRow("stop silences at once") << "stop" << 0.1 << 0.8;
        QTest::newRow("prev and play start again") << "restart" << 2.4 << 3.6;
    }

    void stopAndRestart()
    {
        QFETCH(QString, order);
        QFETCH(double, atLeast);
        QFETCH(double, atMost);

        const QString raw = record(order, m_dir.filePath("データ ファイル/two seconds.wav"));
        QVERIFY2(!raw.isEmpty(), "the player failed");
        const double length = stat(raw, true).value("Length (seconds)");
        QVERIFY2(length >= atLeast && length <= atMost, qPrintable(QString("sounded %1 s").arg(length)));
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--play") {
        QCoreApplication app(argc, argv);
        return play(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestSoundDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sound_disk.moc"
