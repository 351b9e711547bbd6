#include "settings.h"

namespace kirimo {

const std::array<SoundChoice, 3> &soundChoices()
{
    static const std::array<SoundChoice, 3> choices{{
        {QStringLiteral("音１"), alarmSoundFileNames()[0]},
        {QStringLiteral("音２"), alarmSoundFileNames()[1]},
        {QStringLiteral("音３"), alarmSoundFileNames()[2]},
    }};
    return choices;
}

int soundChoiceIndex(const QString &fileName)
{
    const auto &choices = soundChoices();
    for (int i = 0; i < int(choices.size()); ++i) {
        if (choices[i].fileName == fileName)
            return i;
    }
    return -1;
}

int startMinimisedValue(const QString &line)
{
    bool ok = false;
    const double value = line.trimmed().toDouble(&ok);
    return ok && value == 1.0 ? 1 : 0;
}

Settings readSettingsFile(const QString &path)
{
    Settings s;
    const std::optional<QStringList> lines = readLines(path);
    if (!lines)
        return s;
    if (lines->size() > 0)
        s.soundFile = lines->at(0);
    if (lines->size() > 1)
        s.skinName = lines->at(1);
    if (lines->size() > 2)
        s.startMinimised = startMinimisedValue(lines->at(2));
    return s;
}

QStringList settingsFileLines(const QString &soundFile, const QString &nextSkin,
                              const std::array<int, 3> &checks)
{
    return {soundFile, nextSkin, QString::number(checks[0]), QString::number(checks[1]),
            QString::number(checks[2])};
}

WriteResult writeSettingsFile(const QString &path, const QString &soundFile, const QString &nextSkin,
                              const std::array<int, 3> &checks)
{
    return writeLines(path, settingsFileLines(soundFile, nextSkin, checks));
}

} // namespace kirimo
