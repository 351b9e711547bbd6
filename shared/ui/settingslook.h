#pragma once
// How the settings panel's captions and controls stand, in Kirimo's window
// and in the skin editor's replica of it alike. The skin places the lists 10
// and 43 pixels below the captions' corner and the check box 76 below it:
// too little room for a line of text above each, so the captions stand to
// the right of the lists, vertically centred on them, and the check box
// carries its own label beside the box.

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QWidget;

namespace kirimo {

class CrLabel;

// The width of both drop-down lists.
inline constexpr int kSettingsListWidth = 97;
// The captions' least size, the room a skin keeps for the block.
inline constexpr int kSettingsCaptionWidth = 185;
inline constexpr int kSettingsCaptionHeight = 201;

// The sound choices as the list shows them: the sounds' own names ("ピッ"),
// in the order of alarmSoundFileNames().
QStringList soundEntryNames();

// Font, line pitch and margins of the captions label, whose text is the
// list captions with CR line breaks: line 0 beside the sound list, lines 2
// and 3 beside the skin list. `listHeight`: the lists' height.
void layOutSettingsCaption(CrLabel *caption, int listHeight);
// The captions' text from the sound list's caption and the skin list's two
// lines.
QString settingsCaptionText(const QString &sound, const QString &skin, const QString &skinNote);
// The check box with `label` beside its box, sized to both.
void setUpSettingsCheck(QCheckBox *check, const QString &label);

} // namespace kirimo
