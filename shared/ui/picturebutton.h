#pragma once
// Borderless picture boxes of the skinned main window.

#include <QLabel>
#include <QList>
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

    // Reached by Tab (a click leaves the focus where it was); Enter or Space
    // then acts as a click does, and a focus mark is drawn over the picture.
    void setKeyboardReachable();
    // `over`, a picture placed over this one (a panel button's selected
    // picture), shows this box's focus mark while this box has the focus.
    void shareFocusMark(PictureBox *over);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // What Enter or Space does.
    virtual void activateByKey() { emit clicked(); }

private:
    bool m_pressed = false;
    QList<PictureBox *> m_sharers;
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
    void activateByKey() override { emit activated(); }

private:
    void showPicture(bool pressed);
    QString m_normal;
    QString m_pressed;
    bool m_showsPressed = false;
};

} // namespace kirimo
