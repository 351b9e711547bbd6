#pragma once
// A small multimedia device of our own, in the manner of a device control:
// set a file name, then send commands by name. One instance per owning window.
//   "Open"  open the file; nothing is heard yet
//   "Prev"  back to the start
//   "Play"  play from the current position; returns at once
//   "Sound" play the file once from the start (the settings preview)
//   "Stop"  silence at once
//   "Close" release the file
// A command that fails does nothing and reports nothing. WAV files play as
// sound chunks, Standard MIDI files through FluidSynth with a General MIDI
// soundfont. The audio output is opened on the first sound only.

#include <QObject>
#include <QString>

namespace kirimo {

class SoundDevice : public QObject
{
    Q_OBJECT
public:
    explicit SoundDevice(QObject *parent = nullptr);
    ~SoundDevice() override;

    // "WaveAudio", "Sequencer", or empty to follow the file's extension.
    void setDeviceType(const QString &type);
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }

    void command(const QString &name);

    bool isPlaying() const;

signals:
    // Every command, as sent, with the file name at that moment (for tests).
    void commandSent(const QString &name, const QString &fileName);

private:
    struct Impl;
    Impl *d;
    QString m_fileName;
    QString m_deviceType;
};

} // namespace kirimo
