/*
 * Maps the settings file to fields and back by line position. Loading keeps the reader's error as
 * the refusal and hands the lines to setLines; saving writes lines() back unless that refusal is
 * set, so load has to run first for the guard to work.
 */
#include "scheduler/shell/settings.h"

#include "shared/ui/settingslook.h"

namespace kirimo {

const std::array<SoundChoice, 3> &soundChoices()
{
    static const std::array<SoundChoice, 3> choices = [] {
        const QStringList names = soundEntryNames();
        std::array<SoundChoice, 3> c;
        // Names and files are paired by index, so both lists must keep the same order.
        for (std::size_t i = 0; i < c.size(); ++i)
            c[i] = {names.at(qsizetype(i)), alarmSoundFileNames()[i]};
        return c;
    }();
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
    // " 1.0 " gives 1; "2", "-1" and an empty line give 0.
    return ok && value == 1.0 ? 1 : 0;
}

SettingsFile::SettingsFile(QString path)
    : m_path(std::move(path))
{}

void SettingsFile::load()
{
    const LinesRead read = readDataLines(m_path, kSettingsFileMaxBytes);
    m_refusal = read.error;
    setLines(read.lines);
    m_pending = false;
}

void SettingsFile::setLines(const QStringList &lines)
{
    // value() yields an empty string past the end, so a short file is fine here.
    m_soundFile = lines.value(0);
    m_skinName = lines.value(1);
    m_checks = {lines.size() > 2 ? startMinimisedValue(lines.at(2)) : 0, 0, 0};
}

QStringList SettingsFile::lines() const
{
    return {m_soundFile, m_skinName, QString::number(m_checks[0]), QString::number(m_checks[1]),
            QString::number(m_checks[2])};
}

WriteResult SettingsFile::save()
{
    if (!m_refusal.isEmpty())
        return {}; // the user was told at load that nothing is saved here
    WriteResult r = writeLines(m_path, lines());
    m_pending = !r.ok;
    return r;
}

} // namespace kirimo
