#pragma once
// The About panel of the main window: the program's icon, which opens the help
// file when clicked, and the About text with the skin's author.

#include "scheduler/common/appcontext.h"

#include <QIcon>
#include <QObject>

class QLabel;
class QWidget;

namespace kirimo {

class CrLabel;

class AboutPanel : public QObject
{
    Q_OBJECT
public:
    AboutPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent = nullptr);

    // The program's icon; without one the application's window icon is used.
    void setIcon(const QIcon &icon);
    // The icon into "Picabo", the About text of the skin's author into
    // "LabAbo".
    void fill();
    // Start-up: fill() once the panel is first shown. Until then the panel is
    // hidden, and measuring its text would only hold up the first window.
    void fillWhenShown();
    // What a click on the icon does: the help file of the program folder.
    void openHelp();
    QString helpFilePath() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_ctx;
    QLabel *m_picture;
    CrLabel *m_text;
    QIcon m_icon;
    bool m_fillPending = false;
};

} // namespace kirimo
