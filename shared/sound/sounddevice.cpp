#include "shared/sound/sounddevice.h"

#include "shared/platform/soundbackend.h"

#include <QFileInfo>
#include <QStringList>

namespace kirimo {

namespace {

SoundKind kindFor(const QString &deviceType, const QString &fileName)
{
    if (deviceType.compare(QLatin1String("Sequencer"), Qt::CaseInsensitive) == 0)
        return SoundKind::Midi;
    if (deviceType.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) == 0)
        return SoundKind::Wave;
    static const QStringList midi{QStringLiteral("mid"), QStringLiteral("midi"), QStringLiteral("rmi"),
                                  QStringLiteral("kar")};
    return midi.contains(QFileInfo(fileName).suffix().toLower()) ? SoundKind::Midi : SoundKind::Wave;
}

} // namespace

SoundDevice::SoundDevice(QObject *parent)
    : SoundDevice(SoundBackend::current(), parent)
{}

SoundDevice::SoundDevice(SoundBackend &backend, QObject *parent)
    : QObject(parent)
    , m_voice(backend.newVoice())
{}

SoundDevice::~SoundDevice() = default;

void SoundDevice::setDeviceType(const QString &type) { m_deviceType = type; }
void SoundDevice::setFileName(const QString &path) { m_fileName = path; }

void SoundDevice::open()
{
    // Opening a file that is not there fails, as the device would; what the
    // device held is released either way.
    if (!m_fileName.isEmpty() && QFileInfo(m_fileName).isFile()) {
        m_openFile = m_fileName;
        m_voice->load(m_fileName, kindFor(m_deviceType, m_fileName));
    } else {
        m_openFile.clear();
        m_voice->unload();
    }
}

void SoundDevice::command(SoundCommand command)
{
    const bool isOpen = !m_openFile.isEmpty();
    switch (command) {
    case SoundCommand::Open:
        open();
        break;
    case SoundCommand::Close:
        m_openFile.clear();
        m_voice->unload();
        break;
    case SoundCommand::Prev:
        // Seeking to the start stops the sound, as with the platform device.
        if (isOpen)
            m_voice->rewind();
        break;
    case SoundCommand::Play:
        if (isOpen)
            m_voice->resume();
        break;
    case SoundCommand::Sound:
        // The preview: the file named now, once, from its start.
        if (!isOpen || m_openFile != m_fileName)
            open();
        if (!m_openFile.isEmpty())
            m_voice->playFromStart();
        break;
    case SoundCommand::Stop:
        if (isOpen)
            m_voice->pause();
        break;
    }
}

bool SoundDevice::isPlaying() const { return m_voice->isPlaying(); }

} // namespace kirimo
