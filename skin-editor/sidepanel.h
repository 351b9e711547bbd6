#pragma once
// The side panel beside the page tabs: number fields with their captions,
// section captions, file-name labels, "参照" buttons, colour boxes, the author
// box and the tray-icon box, arranged for one page and element tab at a time.
// It stands 24 pixels right of the page tabs' left edge; inside it, captions
// start at 0, field captions at 10, fields and buttons at 48.

#include "skin-editor/bindings.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kirimo {

class ColourBox;
class IconBox;
class NumberField;

class SidePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLeftOfTabs = 24;
    static constexpr int kWidth = 92;

    explicit SidePanel(QWidget *parent = nullptr);

    // TabB_Click's layout half: section captions, tops, and which controls
    // show for the page (1 to 6) and element tab (1 "ボタン", 2 "内容").
    void arrange(int page, int tab);

    NumberField *field(int i) const { return m_fields[std::size_t(i)]; }
    QLabel *fieldCaption(int i) const { return m_fieldCaptions[std::size_t(i)]; }
    QLabel *sectionCaption(int i) const { return m_sections[std::size_t(i)]; }
    QLabel *fileLabel(int i) const { return m_fileLabels[std::size_t(i)]; }       // TextS(i)
    QLabel *pressedLabel(int i) const { return m_labX[std::size_t(2 + i)]; }      // LabX(2 + i)
    QPushButton *chooseButton(int i) const { return m_choose[std::size_t(i)]; }   // ComS(i)
    QPushButton *pressedButton(int i) const { return m_pressed[std::size_t(i)]; } // Command1(i)
    ColourBox *colourBox(int i) const { return m_colours[std::size_t(i)]; }       // PicC(i)
    QLineEdit *author() const { return m_author; }                                // Textsakusya
    IconBox *trayIcon() const { return m_tray; }                                  // Imageico

signals:
    // A field's text became a value (typed, pasted or filled).
    void fieldEdited(int field, qint16 value);

private:
    std::array<NumberField *, kNumberFields> m_fields{};
    std::array<QLabel *, kNumberFields> m_fieldCaptions{};
    std::array<QLabel *, 8> m_sections{};
    std::array<QLabel *, 3> m_fileLabels{};
    std::array<QLabel *, 4> m_labX{};
    std::array<QPushButton *, 4> m_choose{};
    std::array<QPushButton *, 2> m_pressed{};
    std::array<ColourBox *, 2> m_colours{};
    QLineEdit *m_author = nullptr;
    IconBox *m_tray = nullptr;
};

} // namespace kirimo
