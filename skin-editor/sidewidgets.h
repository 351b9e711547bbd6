#pragma once
// Small controls of the side panel: the colour boxes and the tray-icon box.

#include "shared/ui/picturebutton.h"

#include <QColor>
#include <QLabel>

namespace kirimo {

// What a picture that cannot be loaded looks like: an empty, outlined box.
void paintMissingPicture(QWidget *widget);

// A box filled with one colour, clicked like a picture box. An invalid
// colour (a slot that holds no colour number) shows hatched.
class ColourBox : public PictureBox
{
    Q_OBJECT
public:
    explicit ColourBox(QWidget *parent = nullptr);
    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// A one-line caption whose font is narrowed, when it is painted, where the
// substitute font makes its text wider than the label.
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A file name on white: a name longer than the label loses its middle, and
// its tool tip shows it whole.
class FileNameLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FileNameLabel(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A borderless picture sized to its picture, with a double click. A null
// picture (one that could not be loaded) shows as an empty outlined box.
class IconBox : public QLabel
{
    Q_OBJECT
public:
    explicit IconBox(QWidget *parent = nullptr);
    void setPicture(const QPixmap &picture);
    bool showsMissing() const { return pixmap().isNull(); }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace kirimo
