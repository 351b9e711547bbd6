#pragma once
// Picmein, the live replica of Kirimo's main window: the skin's background and
// a control for every skinned element, placed through the shared skin layout
// exactly where Kirimo's skin application puts Kirimo's own. All controls are
// hidden until a page is laid out.

#include "shared/skinlayout.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kirimo {

class MessagePreview;
class PictureBox;

class Preview : public QWidget
{
    Q_OBJECT
public:
    // Pictures: Pic(0) to Pic(9) are the panel buttons (page p uses 2p - 2
    // normal, 2p - 1 selected), Pic(10)/Pic(11) the minimise button and its
    // pressed picture, Pic(12)/Pic(13) the close button and its pressed one.
    static constexpr int kPictures = 14;
    static int pictureSlot(int index);            // the skinS slot it shows
    static SkinElement pictureElement(int index); // the element it stands for

    explicit Preview(QWidget *parent = nullptr);

    // The replica control of a skin element (Labtokei for the clock,
    // Checktemae for the first check box, the Pic of a button); nullptr for
    // the second and third check box, which the replica does not have.
    QWidget *control(SkinElement e) const;
    PictureBox *picture(int index) const { return m_pictures[std::size_t(index)]; }
    // The page controls of a page (1 to 5; page 6 has none).
    static QList<SkinElement> pageElements(int page);

    // TabStrip_Click's half in the replica: hides every page control, then
    // shows and places those of `page` from the model, and stacks the
    // pictures as Kirimo shows them on that panel.
    void layoutPage(int page, const SkinModel &m);
    // The settings page's check box and captions, measured in their own font
    // when that page is first laid out or its sizes are first asked for: that
    // font's first use would delay the editor's window.
    void measureSettingsPage();
    // Places the controls positioned or sized by slot `slot` of skinXY, as an
    // edit of that slot moves them (offsets added on the plain number).
    void placeSlot(int slot, const SkinModel &m);
    void placeElement(SkinElement e, const SkinModel &m);

    // Pic(index) shows the picture file at its place and becomes visible;
    // an empty path hides it; a picture that cannot be loaded shows as an
    // empty outlined box. Returns whether the picture loaded.
    bool showPicture(int index, const QString &path, const SkinModel &m);
    void showMissingPicture(int index, const SkinModel &m);
    // The About icon (the program's own, or the tray icon picture).
    void setAboutIcon(const QPixmap &icon);
    void setAboutText(const QString &author);
    void setTextColour(const QColor &colour);
    // The background picture; an empty or unloadable file shows none.
    bool setBackground(const QString &path);
    QPixmap background() const { return m_background; }
    void setClockText(const QString &text);
    // The colour of Kirimo's window around the background (the skin's
    // background colour; invalid: the replica's own).
    void setWindowColour(const QColor &colour);
    // Kirimo's window size for this skin: the background, its 2-pixel strip
    // and the strip of plain buttons; empty without a background.
    QSize windowSize() const { return m_windowSize; }

    // Sample content, to see the skin as it looks in use: day rows with
    // entries, an entry and a memo, ToDo rows, alarm rows, and beside the
    // window the bell window and today's notice as Kirimo shows them on the
    // notice picture. Drawn only: nothing of it is in the model or a file.
    void setSampleContent(bool on);
    bool sampleContent() const { return m_sample; }
    // The notice picture (null: Kirimo's plain message window) and the
    // skin's text and background colours for those two windows.
    void setMessageLook(const QPixmap &notice, const QColor &text, const QColor &background);
    MessagePreview *noticePreview() const { return m_notice; }
    MessagePreview *bellPreview() const { return m_bell; }

signals:
    // What it shows changed without any control moving (the running clock,
    // the sample content), for views that draw it elsewhere.
    void contentChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool shownOnPage(int index) const;
    void updatePlainButtons();
    void placeMessagePreviews();

    std::array<QWidget *, kSkinElements> m_controls{};
    // Whether Pic(i) shows something (a picture, or the outline of one that
    // does not load); the page decides whether it is in view.
    std::array<bool, kPictures> m_loaded{};
    std::array<QPushButton *, 7> m_plainButtons{};
    QSize m_windowSize;
    QColor m_windowColour;
    int m_page = 0;
    std::array<PictureBox *, kPictures> m_pictures{};
    QPixmap m_background;
    bool m_monthFontSet = false;
    bool m_settingsMeasured = false;
    bool m_sample = false;
    MessagePreview *m_notice = nullptr;
    MessagePreview *m_bell = nullptr;
    QLabel *m_noticeCaption = nullptr;
    QLabel *m_bellCaption = nullptr;
};

// Kirimo's message window (the bell and the start-up notice) drawn inside
// the replica: the notice picture with a pixel of frame each side, the
// message centred across and a third of the way down in the text colour;
// without a picture a plain framed box sized to the message.
class MessagePreview : public QWidget
{
    Q_OBJECT
public:
    explicit MessagePreview(QWidget *parent);
    void setMessage(const QString &message);
    // Sizes the preview to the message set while it was hidden.
    void layOutIfPending();
    void setLook(const QPixmap &picture, const QColor &text, const QColor &background);
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutMessage();
    QWidget *m_label;
    QPixmap m_picture;
    QColor m_background;
    bool m_layoutPending = false;
};

} // namespace kirimo
