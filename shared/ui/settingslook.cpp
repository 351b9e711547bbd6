#include "shared/ui/settingslook.h"

#include "shared/datafolder.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"

#include <QCheckBox>
#include <QFileInfo>

namespace kirimo {

namespace {
// Roomier than the font's own 11 pixels; two lines still stand beside a list.
constexpr int kCaptionPitch = 13;
constexpr int kSoundListTop = 10;
constexpr int kCaptionGap = 6;
} // namespace

QStringList soundEntryNames()
{
    QStringList names;
    for (const QString &file : alarmSoundFileNames())
        names.append(QFileInfo(file).completeBaseName());
    return names;
}

QString settingsCaptionText(const QString &sound, const QString &skin, const QString &skinNote)
{
    QString text = sound + QStringLiteral("\r\r") + skin;
    if (!skinNote.isEmpty())
        text += u'\r' + skinNote;
    return text;
}

void layOutSettingsCaption(CrLabel *caption, int listHeight)
{
    caption->setFont(pGothic(8.25));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setLinePitch(kCaptionPitch);
    // Line 0 centred on the sound list; lines 2 and 3 then stand together
    // beside the skin list 33 pixels lower.
    caption->setLineOrigin(QPoint(kSettingsListWidth + kCaptionGap, kSoundListTop + (listHeight - kCaptionPitch) / 2));
}

void setUpSettingsCheck(QCheckBox *check, const QString &label)
{
    check->setFont(pGothic(8.25));
    check->setText(label);
    check->setFixedSize(check->sizeHint());
}

} // namespace kirimo
