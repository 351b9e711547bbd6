#pragma once
// Formmein, Tailora's window: a toolbar (open, new, help), the live replica
// of Kirimo's main window (Picmein), the vertical page tabs (TabStrip), the
// element tabs (TabB) and the side panel that edits one element at a time.
// Every edit changes the model, then the replica, then rewrites set.ini.
//
// Editor interface, for the parts that choose pictures, colours, the author
// and the tray icon, and for the new-skin dialog:
//   model()             the skin model (skinRoot, skinName, backPicture,
//                       skinXY, skinS); change it, then call saveSkin().
//   saveSkin()          rewrites set.ini of the open skin (nothing without a
//                       skin); a failure is told without blocking and the
//                       model keeps the edit. Every edit ends with it.
//   page(), elementTab()  the selected page (1-6) and element tab (1 "ボタン",
//                       2 "内容").
//   tabStripClick()     lays out the selected page of the replica and rebuilds
//                       the side panel from the model (TabStrip_Click);
//                       tabBClick() rebuilds the side panel only.
//   showSlotPicture(slot, path)  the replica picture of a skinS slot from a
//                       picture file (any folder), at its place and visible:
//                       slots 0-13 the buttons' Pic boxes, 15 the tray icon
//                       in Imageico and Picabo. An empty path hides the box
//                       (slot 15: the program's own icon). Returns whether the
//                       picture loaded; one that does not shows as an outline.
//   showBackground(path)  the replica's background picture.
//   setTextColour(c)    the text colour of the replica's labels.
//   showAuthor()        LabAbo from aboutText of slot 18.
//   showPackage()       after a skin was opened or created into model():
//                       every replica picture from the package, the About
//                       text, colour boxes, label colour, background, then
//                       tabStripClick() and the tab strips enabled.
//   setTabsEnabled(on)  the two tab strips.
//   programPicture()    the program's own icon (Picture1).
//   sidePanel()         ComS(0..3) and Command1(0..1) buttons, TextS(0..2) and
//                       LabX(2..3) file-name labels, PicC(0..1) colour boxes
//                       (clicked()), Textsakusya (filled with setText when its
//                       arrangement is shown, so a textChanged handler runs
//                       for the fill as for typing), Imageico (doubleClicked()).
//                       Also found by object name.
//   ComNew              the toolbar button for the new-skin dialog; it has no
//                       handler here. Closing the window closes every dialog
//                       whose parent it is.

#include "skin-editor/editormodel.h"

#include <QDateTime>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QTabBar;
class QTimer;
class QToolButton;

namespace kirimo {

class Formdir;
class Preview;
class SidePanel;
class SmallTabBar;
class VerticalTabBar;

class Formmein : public QWidget
{
    Q_OBJECT
public:
    // The layout counts heights as the window's outer height on the desktop
    // it was made for: the client area plus 27 pixels of border and title
    // bar. Widths are the client's: with that desktop's 8 pixels of border
    // the 89-pixel file-name labels would run past the right edge.
    static constexpr int kFrameHeight = 27;
    static constexpr int kMinimumHeight = 401; // outer height (6015 twips)

    // `programFolder`: where the help file is (the program folder, or what an
    // installed one ships in PREFIX/share/kirimo/). `skinRoot`: where the skin
    // packages are; empty for the folder "skin" beside the program.
    explicit Formmein(const QString &programFolder, const QString &skinRoot = QString(), QWidget *parent = nullptr);
    ~Formmein() override;

    // Shows the window maximised, centred when it is restored.
    void showAtStart();

    EditorModel &model() { return m_model; }
    const EditorModel &model() const { return m_model; }
    WriteResult saveSkin();

    int page() const;
    int elementTab() const;
    void tabStripClick();
    void tabBClick();

    bool showSlotPicture(int slot, const QString &path);
    bool showBackground(const QString &path);
    void setTextColour(const QColor &colour);
    void showAuthor();
    void showPackage();
    void setTabsEnabled(bool on);
    QPixmap programPicture() const { return m_programPicture; }

    // Formdir's Open: reads the package and shows it; false (told without
    // blocking, model untouched) when its set.ini cannot be read.
    bool openSkin(const QString &folderName);
    // The open-skin dialog, created on the first call (one instance).
    Formdir *showOpenDialog();
    Formdir *openDialog() const;
    // Comhatena: "スキンヘルプ.txt" of the program folder in the text viewer;
    // what cannot be shown there is told by the help launcher.
    void openHelp();

    // "Kirimoで試す" (ComTry, Ctrl+T): Kirimo of the program folder shows the
    // open skin now, the running one if there is one, without touching its
    // settings. False (told) when Kirimo cannot be started.
    bool tryInKirimo();
    // How Kirimo is started (tests put a stand-in here): program, arguments.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    void setKirimoLauncher(Launcher launcher) { m_launchKirimo = std::move(launcher); }

    // The open skin written to one .zip file (ComExport), and a .zip file
    // unpacked into a new package named after it and opened (ComImport).
    // False, told without blocking, when it cannot be done.
    bool exportArchive(const QString &zipPath);
    bool importArchive(const QString &zipPath);

    // "見本" (ComSample): the replica with sample content and a running
    // clock, and the bell and notice windows beside it; nothing of it is
    // written. Off again, the clock shows the start-up time as before.
    void setSampleContent(bool on);
    bool sampleContent() const;

    Preview *preview() const { return m_preview; }
    SidePanel *sidePanel() const { return m_side; }
    QTabBar *pageTabs() const;
    QTabBar *elementTabs() const;

signals:
    // After every saveSkin(), written or not: every edit ends with it.
    void skinSaved();
    // At the start of showPackage(): the model holds another skin.
    void packageShowing();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutForSize(int outerWidth, int outerHeight);
    void fieldEdited(int field, qint16 value);
    void fillSidePanel();
    void showColours();
    void showPackagePicture(int slot);
    void showMessageLook();
    static int pictureIndex(int slot);

    EditorModel m_model;
    QPixmap m_programPicture;
    QToolButton *m_open = nullptr;
    QToolButton *m_new = nullptr;
    QToolButton *m_help = nullptr;
    QToolButton *m_try = nullptr;
    QToolButton *m_export = nullptr;
    QToolButton *m_sample = nullptr;
    QTimer *m_clockTimer = nullptr;
    QString m_startClock;   // the clock caption at start-up
    QString m_noticeLoaded; // the notice picture file the replica shows, and when it was written
    QDateTime m_noticeTime;
    QPixmap m_notice;
    Launcher m_launchKirimo;
    Preview *m_preview = nullptr;
    VerticalTabBar *m_pages = nullptr;
    SmallTabBar *m_elements = nullptr;
    SidePanel *m_side = nullptr;
    QPointer<Formdir> m_formdir;
    bool m_filling = false;
};

} // namespace kirimo
