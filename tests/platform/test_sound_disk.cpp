// What is really heard: each sound is played in a child process of this test
// whose SDL output goes to a raw file (SDL's disk driver, in real time), and
// sox measures the file. Silent files of the same kind show that the
// measurement tells sound from silence.
//
// Child modes: test_sound_disk --play ORDER FILE
//               test_sound_disk --send DEVICETYPE COMMANDS FILE heard|silent
//               test_sound_disk --hold FILE

#include "shared/platform/soundbackend_sdl.h"
#include "shared/sound/sounddevice.h"
#include "tests/platform/soundfixtures.h"

#include <signal.h>

#include <cstdlib>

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
// Whether the raw output has stopped growing for a second: the output is
// closed.
bool outputClosed()
{
    const QString raw = qEnvironmentVariable("SDL_DISKAUDIOFILE");
    const qint64 before = QFileInfo(raw).size();
    waitMs(1000);
    return QFileInfo(raw).size() == before;
}

// "notice again": the notice's order, and once the output has closed (and
// the player has ended) the same again; the raw output then holds the second.
int play(const QString &order, const QString &file)
{
    if (order == "notice again") {
        if (const int failed = play("notice", file))
            return failed;
        if (!waitFor([] { return outputClosed() && soundPlayers().isEmpty(); }, 15000))
            return 4;
        return play("notice", file);
    }
    SoundDevice device;
    if (order == "notice") {
        device.setDeviceType("Sequencer");
        device.command(SoundCommand::Close);
    } else if (order == "bell") {
        device.setDeviceType("WaveAudio");
    }
    device.setFileName(file);
    device.command(SoundCommand::Open);
    device.command(SoundCommand::Prev);
    device.command(order == "preview" ? SoundCommand::Sound : SoundCommand::Play);
    if (!waitFor([&] { return device.isPlaying(); }, 10000))
        return 2;
    if (order == "stop") {
        waitMs(300);
        device.command(SoundCommand::Stop);
        waitMs(1500);
    } else if (order == "restart") {
        waitMs(700);
        device.command(SoundCommand::Prev);
        device.command(SoundCommand::Play);
    }
    waitFor([&] { return !device.isPlaying(); }, 15000);
    waitMs(300);
    device.command(SoundCommand::Stop);
    device.command(SoundCommand::Close);
    return 0;
}

// Seconds of output in the raw file `raw` after its first audible sample
// (1 % of full scale), 0 while nothing has sounded.
double soundedSeconds(const QString &raw)
{
    QFile f(raw);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        if (std::abs(samples[i]) > 327)
            return double(count - i) / 2 / 44100;
    }
    return 0;
}

// Sends COMMANDS (separated by commas) at once, as a window does, to a device
// of DEVICETYPE ("-" for none), then gives them time to sound. A sound that
// should be heard is waited for until half a second of it is out, however
// late a loaded machine starts it; silence can only be waited for a fixed
// time.
int send(const QString &type, const QString &commands, const QString &file, bool heard)
{
    SoundDevice device;
    device.setDeviceType(type == "-" ? QString() : type);
    device.setFileName(file);
    // A name the device has no command for is sent as nothing.
    for (const QString &c : commands.split(',')) {
        if (const auto command = soundCommandNamed(c))
            device.command(*command);
    }
    if (heard) {
        const QString raw = qEnvironmentVariable("SDL_DISKAUDIOFILE");
        waitFor([&] { return soundedSeconds(raw) >= 0.6; }, 10000);
    } else {
        waitMs(700);
    }
    return 0;
}

// Rings FILE as the bell does, says the player's process id once it sounds,
// and waits to be killed.
int hold(const QString &file)
{
    SoundDevice device;
    device.setFileName(file);
    device.command(SoundCommand::Open);
    device.command(SoundCommand::Play);
    if (!waitFor([&] { return device.isPlaying() && soundPlayers().size() == 1; }, 10000))
        return 2;
    QTextStream(stdout) << soundPlayers().constFirst() << Qt::endl;
    waitMs(60000);
    return 3;
}

} // namespace

class TestSoundDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sox;

    // Runs this test in a child mode with `args` and returns the raw output's
    // file name, `name`.raw (which does not exist when nothing ever sounded).
    QString recordChild(const QString &name, const QStringList &args)
    {
        const QString raw = m_dir.filePath(name + ".raw");
        QFile::remove(raw);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", raw);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return QString();
        return raw;
    }

    // Plays `file` in a child and returns the raw output's file name.
    QString record(const QString &order, const QString &file)
    {
        return recordChild(QFileInfo(file).completeBaseName() + "-" + order, {"--play", order, file});
    }

    // sox's "stat" figures of the raw output, optionally only of its
    // sounding part (leading and trailing silence cut off) or of the stretch
    // of `length` seconds from `start`.
    QMap<QString, double> stat(const QString &raw, bool soundingPartOnly, double start = 0, double length = 0)
    {
        QStringList args = kRawFormat;
        args << raw << "-n";
        if (soundingPartOnly)
            args += QStringList{"silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse"};
        if (length > 0)
            args << "trim" << QString::number(start) << QString::number(length);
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
        QVERIFY(writeFile(data + "long.wav", toneWav(4.0)));
        QVERIFY(writeFile(data + "tune.mid", noteMidi(4.0)));
        // Not the instrument a synthesizer starts with: its samples are read
        // when the tune selects it.
        QVERIFY(writeFile(data + "オルゴール.mid", noteMidi(1.0, true, 10)));
        QVERIFY(writeFile(data + "garbage.wav", QByteArray("RIFF-not-really-a-wave-file")));
    }

    // Which command orders, sent at once, end in sound: the orders of the
    // preview, the bell and the notice, and orders that silence the device,
    // fail or do nothing. Heard or not from 0.3 to 0.5 s after the output
    // opened (a sound cut at once may leave a few milliseconds before that).
    void ordersHeard_data()
    {
        // clang-format off
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<bool>("heard");

        QTest::newRow("bell") << "long.wav" << "WaveAudio" << "Open,Prev,Play" << true;
        QTest::newRow("bell rings again while sounding") << "long.wav" << "WaveAudio" << "Open,Prev,Play,Prev,Play"
                                                         << true;
        QTest::newRow("preview") << "long.wav" << "-" << "Open,Prev,Sound" << true;
        QTest::newRow("notice") << "tune.mid" << "Sequencer" << "Close,Open,Prev,Play" << true;
        QTest::newRow("midi by its extension") << "tune.mid" << "-" << "Open,Play" << true;
        QTest::newRow("stop") << "long.wav" << "-" << "Open,Play,Stop" << false;
        QTest::newRow("stop midi") << "tune.mid" << "Sequencer" << "Open,Play,Stop" << false;
        QTest::newRow("play goes on after stop") << "long.wav" << "-" << "Open,Play,Stop,Play" << true;
        QTest::newRow("midi goes on after stop") << "tune.mid" << "Sequencer" << "Open,Play,Stop,Play" << true;
        QTest::newRow("close") << "long.wav" << "-" << "Open,Play,Close" << false;
        QTest::newRow("prev stops") << "long.wav" << "-" << "Open,Play,Prev" << false;
        QTest::newRow("play without open") << "long.wav" << "-" << "Prev,Play" << false;
        QTest::newRow("play after close") << "long.wav" << "-" << "Open,Close,Play" << false;
        QTest::newRow("missing file") << "missing.wav" << "-" << "Open,Prev,Play" << false;
        QTest::newRow("missing file, preview") << "missing.wav" << "-" << "Open,Prev,Sound" << false;
        QTest::newRow("not a wave file") << "garbage.wav" << "-" << "Open,Prev,Play" << false;
        QTest::newRow("wave file on the sequencer") << "garbage.wav" << "Sequencer" << "Open,Play" << false;
        QTest::newRow("unknown command") << "long.wav" << "-" << "Open,Pause,Rewind" << false;
        // clang-format on
    }

    void ordersHeard()
    {
        QFETCH(QString, file);
        QFETCH(QString, deviceType);
        QFETCH(QString, commands);
        QFETCH(bool, heard);

        const QString raw = recordChild(
            QStringLiteral("order"),
            {"--send", deviceType, commands, m_dir.filePath("データ ファイル/" + file), heard ? "heard" : "silent"});
        QVERIFY2(!raw.isEmpty(), "the player failed");
        // No output file: nothing ever sounded.
        // Measured from the first sound, which a busy machine may start late.
        const auto figures = QFileInfo::exists(raw) ? stat(raw, true, 0.3, 0.2) : QMap<QString, double>();
        const double peak = std::max(figures.value("Maximum amplitude"), -figures.value("Minimum amplitude"));
        if (heard)
            QVERIFY2(peak > 0.05, qPrintable(QString("peak %1").arg(peak)));
        else
            QVERIFY2(peak < 0.001, qPrintable(QString("peak %1").arg(peak)));
    }

    void soundIsHeard_data()
    {
        // clang-format off
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("heard");

        QTest::newRow("ピッ.wav preview") << "preview" << "ピッ.wav" << true;
        QTest::newRow("ピアノ.wav preview") << "preview" << "ピアノ.wav" << true;
        QTest::newRow("ぱ.wav preview") << "preview" << "ぱ.wav" << true;
        QTest::newRow("ピアノ.wav bell") << "bell" << "ピアノ.wav" << true;
        QTest::newRow("osirase.mid notice") << "notice" << "osirase.mid" << true;
        QTest::newRow("a tune again after the output closed") << "notice again" << "osirase.mid" << true;
        QTest::newRow("a tune on another instrument") << "notice" << "オルゴール.mid" << true;
        QTest::newRow("silent wave") << "bell" << "silent.wav" << false;
        QTest::newRow("midi without notes") << "notice" << "silent.mid" << false;
        // clang-format on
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
        // clang-format off
        QTest::addColumn<QString>("order");
        QTest::addColumn<double>("atLeast");
        QTest::addColumn<double>("atMost");

        QTest::newRow("played through") << "bell" << 1.8 << 2.3;
        QTest::newRow("stop silences at once") << "stop" << 0.1 << 0.8;
        QTest::newRow("prev and play start again") << "restart" << 2.4 << 3.6;
        // clang-format on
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

    // The player ends with the program that started it, however that ends:
    // here it is killed while its bell sounds.
    void playerEndsWithTheProgram()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", m_dir.filePath("held.raw"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--hold", m_dir.filePath("データ ファイル/long.wav")});
        QVERIFY(child.waitForReadyRead(15000));
        const int player = child.readLine().trimmed().toInt();
        QVERIFY(player > 0);
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(player)));
        ::kill(child.processId(), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        // Gone, or a zombie its new parent has not collected yet.
        auto ended = [player] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(player));
            if (!stat.open(QIODevice::ReadOnly))
                return true;
            const QByteArray line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 3000);
    }
};

int main(int argc, char **argv)
{
    // The player as built (the programs find theirs beside them).
    const auto backend = newSdlSoundBackend(QStringLiteral(KIRIMO_SOUND_PLAYER));
    SoundBackend::install(backend.get());
    if (argc == 3 && QByteArray(argv[1]) == "--hold") {
        QCoreApplication app(argc, argv);
        return hold(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && QByteArray(argv[1]) == "--play") {
        QCoreApplication app(argc, argv);
        return play(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 6 && QByteArray(argv[1]) == "--send") {
        QCoreApplication app(argc, argv);
        return send(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                    QByteArray(argv[5]) == "heard");
    }
    QCoreApplication app(argc, argv);
    TestSoundDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sound_disk.moc"
