#pragma once
// A small multimedia device of our own, in the manner of a device control:
// set a file name, then send commands. One instance per owning window. The
// same on every system: what differs is the backend's.
// A command that fails does nothing and reports nothing. WAV files play as
// sound chunks, Standard MIDI files through FluidSynth with a General MIDI
// soundfont. The sound itself is the backend's (soundbackend.h).

#include <QObject>
#include <QString>

#include <memory>

namespace kirimo {

class SoundBackend;

enum class SoundCommand {
    Open,  // open the file; nothing is heard yet
    Prev,  // back to the start
    Play,  // play from the current position; returns at once
    Sound, // play the file once from the start (the settings preview)
    Stop,  // silence at once
    Close, // release the file
};
class SoundVoice;

class SoundDevice : public QObject
{
    Q_OBJECT
public:
    // On the backend in use (SoundBackend::current()).
    explicit SoundDevice(QObject *parent = nullptr);
    // On `backend`, which must outlive the device.
    explicit SoundDevice(SoundBackend &backend, QObject *parent = nullptr);
    ~SoundDevice() override;

    // "WaveAudio", "Sequencer", or empty to follow the file's extension.
    void setDeviceType(const QString &type);
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }

    void command(SoundCommand command);

    bool isPlaying() const;

private:
    void open();

    std::unique_ptr<SoundVoice> m_voice;
    QString m_fileName;
    QString m_deviceType;
    QString m_openFile; // the file "Open" found; empty while the device is not open
};

} // namespace kirimo
