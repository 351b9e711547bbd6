#pragma once
// Yomelo.ini, the organiser's settings file in the data folder: five lines,
// meaning by position (sound file, next skin, then the three check boxes, of
// which only the first is ever shown, so lines 4 and 5 are always "0").

#include "datafolder.h"
#include "textfile.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kirimo {

constexpr int kSettingsLines = 5;

// The alarm sounds offered on the settings panel, in their order there.
struct SoundChoice {
    QString entry;    // "音１"
    QString fileName; // "ピッ.wav", in the data folder
};
const std::array<SoundChoice, 3> &soundChoices();
// Index of the choice whose file is exactly `fileName`, or -1.
int soundChoiceIndex(const QString &fileName);

struct Settings {
    QString soundFile;            // line 1, may be empty
    QString skinName;             // line 2, with its backslash, may be empty
    int startMinimised = 0;       // line 3: 1 only when its value is 1
};

// Value of the start-minimised line: 1 when the text's numeric value is 1,
// otherwise (missing, not a number, any other number) 0.
int startMinimisedValue(const QString &line);

// A missing file gives empty names and the option off.
Settings readSettingsFile(const QString &path);

// The five lines as written: sound file, next skin, then the check box values.
QStringList settingsFileLines(const QString &soundFile, const QString &nextSkin,
                              const std::array<int, 3> &checks);
WriteResult writeSettingsFile(const QString &path, const QString &soundFile, const QString &nextSkin,
                              const std::array<int, 3> &checks);

} // namespace kirimo
