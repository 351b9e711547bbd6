#pragma once
// The settings panel of the main window: alarm sound, skin for the next start
// and the start-minimised option, each saved to Yomelo.ini as soon as the user
// changes it.

#include "scheduler/common/appcontext.h"
#include "scheduler/shell/settings.h"

#include <QObject>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QWidget;

namespace kirimo {

class CrLabel;
class SoundDevice;

class SettingsPanel : public QObject
{
    Q_OBJECT
public:
    SettingsPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent = nullptr);

    // Start-up, once the data folder is known: reads the settings file into
    // the context and the controls. Returns true when the main window must
    // start hidden.
    bool readSettings();
    // Start-up: fills "Comskin" with the installed skins, selects the skin in
    // use and sets the captions.
    void listSkins();
    // Rewrites the settings file from the current settings. A failed write is
    // told to the user; the settings stay as they are and the next change
    // writes again.
    bool inisave();
    // The file read again (changed by another program): the sound, the next
    // skin and the option; the skin in use stays until the next start.
    void reloadSettings();
    // The last save failed and waits for the next change.
    bool savePending() const { return m_file.pending(); }

    QString nextSkin() const { return m_file.skinName(); }
    QString settingsFilePath() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void sizeCaption();
    void soundChosen(int index);
    void skinChosen(int index);
    void checkClicked();
    bool mainWindowVisible() const;

    QWidget *m_mainWindow;
    AppContext &m_ctx;
    CrLabel *m_caption;
    QComboBox *m_sounds;
    QComboBox *m_skins;
    std::array<QCheckBox *, 3> m_checks{};
    SoundDevice *m_preview;
    SettingsFile m_file;
    bool m_laidOut = false;
};

} // namespace kirimo
