#pragma once
// Borderless picture boxes of the skinned main window.

#include <QLabel>
#include <QString>

namespace kirimo {

// A picture that sizes itself to its picture; a click (press and release with
// the left button inside) emits clicked().
class PictureBox : public QLabel
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    // Loads the picture from a file; an empty or unloadable file leaves the box
    // without picture (and without size). Returns whether it loaded.
    bool loadPicture(const QString &path);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// The minimise and close buttons: the pressed picture shows while the left
// button is held inside; releasing inside acts. Both pictures are read from
// their files again on every change, as skins expect.
class PictureButton : public PictureBox
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    void setPictures(const QString &normalPath, const QString &pressedPath);
    bool showsPressed() const { return m_showsPressed; }

    // The rules in the button's own pixels (x = 0 or y = 0 is outside).
    static bool insideForPress(int x, int y, int w, int h) { return x > 0 && x < w && y > 0 && y < h; }
    static bool leftTheButton(int x, int y, int w, int h) { return x < 0 || y < 0 || x > w || y > h; }

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showPicture(bool pressed);
    QString m_normal;
    QString m_pressed;
    bool m_showsPressed = false;
};

} // namespace kirimo
