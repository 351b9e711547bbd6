/*
 * Builds the settings controls as hidden children of the main window and carries the user's
 * changes to the settings file. Reading fills the file object, the shared context and the
 * controls; a later choice updates one of these and ends in inisave, which collects the values and
 * writes them. The context's skin name must be set before the skins are listed, because the list
 * selects it. Measuring and layout wait for the first show event.
 */
#include "scheduler/shell/settingspanel.h"

#include "shared/skinlayout.h"
#include "shared/sound/sounddevice.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"
#include "shared/ui/notify.h"
#include "shared/ui/settingslook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace kirimo {

namespace {
const QString kCaption =
    settingsCaptionText(QStringLiteral("アラーム音"), QStringLiteral("スキン"), QStringLiteral("＊次回起動時有効"));

const QString kStartMinimised = QStringLiteral("起動時に最小化する");

QComboBox *makeList(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    // The font is the application's (pGothic(9)): set here as well, it would
    // make the combo build its pop-up list at once instead of when it opens.
    combo->setFixedWidth(kSettingsListWidth);
    combo->hide();
    return combo;
}
} // namespace

SettingsPanel::SettingsPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_mainWindow(mainWindow)
    , m_ctx(ctx)
{
    m_caption = new CrLabel(mainWindow);
    m_caption->setObjectName(QLatin1String(kLabcon));
    m_caption->setAutoFillBackground(false);
    m_caption->hide();

    m_sounds = makeList(mainWindow, QLatin1String(kComoto));
    for (const SoundChoice &choice : soundChoices())
        m_sounds->addItem(choice.entry);
    // Adding the first item to an empty list selects it, so the selection is cleared until the
    // settings are read.
    m_sounds->setCurrentIndex(-1);
    m_skins = makeList(mainWindow, QLatin1String(kComskin));

    for (int i = 0; i < int(m_checks.size()); ++i) {
        auto *check = new QCheckBox(mainWindow);
        check->setObjectName(QLatin1String(kCheck[i]));
        if (i == 0) {
            check->setText(kStartMinimised);
        } else {
            // Never shown: just the box, as big as the style draws it.
            check->setFixedSize(check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check),
                                check->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, check));
        }
        check->hide();
        // clicked comes from the user, not from setChecked, so reading the settings does not
        // trigger a save.
        connect(check, &QCheckBox::clicked, this, &SettingsPanel::checkClicked);
        m_checks[i] = check;
    }

    // The captions and the box are measured in their own font when the panel
    // is first shown: that font's first use would cost the start-up.
    for (QWidget *w : {static_cast<QWidget *>(m_caption), static_cast<QWidget *>(m_sounds),
                       static_cast<QWidget *>(m_skins), static_cast<QWidget *>(m_checks[0])})
        w->installEventFilter(this);

    m_preview = new SoundDevice(this);
    m_preview->setObjectName(QStringLiteral("MMControl1"));

    // Activation is a user's choice; start-up's own selections stay silent.
    connect(m_sounds, &QComboBox::activated, this, &SettingsPanel::soundChosen);
    connect(m_skins, &QComboBox::activated, this, &SettingsPanel::skinChosen);
}

QString SettingsPanel::settingsFilePath() const { return m_ctx.dataFile(kSettingsFileName); }

bool SettingsPanel::readSettings()
{
    // A fresh object also drops the refusal and the pending state of an earlier read.
    m_file = SettingsFile(settingsFilePath());
    m_file.load();
    if (!m_file.refusal().isEmpty())
        notifyUser(m_file.refusal());
    m_ctx.soundFile = m_file.soundFile();
    m_ctx.skinName = m_file.skinName();
    m_checks[0]->setChecked(m_file.startMinimised());
    // A file name that is not among the choices gives -1 and an empty selection, but the context
    // still holds the name, so the next save writes it back unchanged.
    m_sounds->setCurrentIndex(soundChoiceIndex(m_file.soundFile()));
    return m_file.startMinimised();
}

void SettingsPanel::reloadSettings()
{
    const QString inUse = m_ctx.skinName;
    readSettings();
    // readSettings has just put the file's skin into the context. Only the context is restored:
    // m_file keeps the newly read name, which nextSkin reports and the next save writes.
    m_ctx.skinName = inUse;
}

void SettingsPanel::listSkins()
{
    m_skins->clear();
    // Qualified because the member of the same name hides the free function.
    m_skins->addItems(kirimo::listSkins(m_ctx.skinRootPath));
    const QString inUse = skinFolderName(m_ctx.skinName);
    m_skins->setCurrentIndex(inUse.isEmpty() ? -1
                                             : m_skins->findText(inUse, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_caption->setCrText(kCaption);
    // Before the first show the size is left to layOut; afterwards a new caption text has to be
    // measured here.
    if (m_laidOut)
        sizeCaption();
}

void SettingsPanel::sizeCaption()
{
    m_caption->resize(qMax(kSettingsCaptionWidth, m_caption->sizeHint().width()), kSettingsCaptionHeight);
}

void SettingsPanel::layOut()
{
    // Set before the work, so a show event arriving during it cannot start the layout again.
    m_laidOut = true;
    layOutSettingsCaption(m_caption, m_sounds->sizeHint().height());
    setUpSettingsCheck(m_checks[0], kStartMinimised);
    sizeCaption();
}

bool SettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's controls are shown together; the first one's show event
    // lays them all out before any is painted.
    if (!m_laidOut && event->type() == QEvent::Show)
        layOut();
    return QObject::eventFilter(watched, event);
}

bool SettingsPanel::inisave()
{
    std::array<int, 3> values{};
    for (int i = 0; i < int(values.size()); ++i)
        values[i] = m_checks[i]->isChecked() ? 1 : 0;
    // The skin is deliberately not copied from the context, which holds the one in use. If the
    // user picks another skin and then a sound, this save must still write the picked skin from
    // m_file.
    m_file.setSoundFile(m_ctx.soundFile);
    m_file.setChecks(values);
    const WriteResult result = m_file.save();
    if (!result)
        notifyUser(QStringLiteral("設定を保存できませんでした（%1）。\n%2").arg(kSettingsFileName, result.reason));
    return result.ok;
}

bool SettingsPanel::mainWindowVisible() const { return m_mainWindow && m_mainWindow->isVisible(); }

void SettingsPanel::soundChosen(int index)
{
    if (!mainWindowVisible())
        return;
    const auto &choices = soundChoices();
    // The list was filled from soundChoices() in order, so the row is also the index into it.
    if (index < 0 || index >= int(choices.size()))
        return;
    m_ctx.soundFile = choices[index].fileName;
    m_preview->setFileName(m_ctx.dataFile(m_ctx.soundFile));
    m_preview->command(SoundCommand::Open);
    m_preview->command(SoundCommand::Prev);
    m_preview->command(SoundCommand::Sound);
    inisave();
}

void SettingsPanel::skinChosen(int index)
{
    if (!mainWindowVisible() || index < 0)
        return;
    // Only m_file changes; the context keeps the skin the window is laid out from. The list shows
    // bare folder names, so the separator is put back before saving.
    m_file.setSkinName(skinNameWithSeparator(m_skins->itemText(index)));
    inisave();
}

void SettingsPanel::checkClicked()
{
    if (!mainWindowVisible())
        return;
    inisave();
}

} // namespace kirimo
