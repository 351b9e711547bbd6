#pragma once
// Yomelo.ini, the organiser's settings file in the data folder: five lines,
// meaning by position (sound file, next skin, then the three check boxes, of
// which only the first is ever shown, so lines 4 and 5 are always "0").

#include "shared/datafolder.h"
#include "shared/textfile.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kirimo {

constexpr int kSettingsLines = 5;

// The alarm sounds offered on the settings panel, in their order there.
struct SoundChoice {
    QString entry;    // "ピッ"
    QString fileName; // "ピッ.wav", in the data folder
};
const std::array<SoundChoice, 3> &soundChoices();
// Index of the choice whose file is exactly `fileName`, or -1.
int soundChoiceIndex(const QString &fileName);

// Value of the start-minimised line: 1 when the text's numeric value is 1,
// otherwise (missing, not a number, any other number) 0.
int startMinimisedValue(const QString &line);

// The settings file without any widget. Every change of a setting is saved at
// once; a failed save keeps the settings, and the next save writes them all.
class SettingsFile
{
public:
    explicit SettingsFile(QString path = QString());

    // A missing file gives empty names and the options off; so does one that
    // is refused (safefile.h), which is then never saved over.
    void load();
    // Why the file was refused at load, for the user; empty when it was not.
    QString refusal() const { return m_refusal; }
    // The settings from a file's lines, as load reads them: line 3 is the
    // start-minimised option; lines 4 and 5 belong to check boxes that are
    // never shown, which start off.
    void setLines(const QStringList &lines);
    // The five lines as save writes them: sound file, next skin, then the
    // three check box values.
    QStringList lines() const;
    // Replaces the file atomically with lines(); telling the user is the caller's.
    WriteResult save();

    QString path() const { return m_path; }
    QString soundFile() const { return m_soundFile; }             // line 1, may be empty
    QString skinName() const { return m_skinName; }               // line 2, with its backslash, may be empty
    bool startMinimised() const { return m_checks[0] == 1; }      // line 3
    const std::array<int, 3> &checks() const { return m_checks; } // lines 3 to 5
    void setSoundFile(const QString &fileName) { m_soundFile = fileName; }
    void setSkinName(const QString &skinName) { m_skinName = skinName; }
    void setChecks(const std::array<int, 3> &checks) { m_checks = checks; }

    // True while the last save failed and waits for the next one.
    bool pending() const { return m_pending; }

private:
    QString m_path;
    QString m_soundFile;
    QString m_skinName;
    std::array<int, 3> m_checks{};
    bool m_pending = false;
    QString m_refusal;
};

} // namespace kirimo
