#pragma once
// The borderless message window of the bell and the start-up notice: the
// skin's notice picture as background, the window one pixel of frame larger on
// each side, the message centred across and a third of the way down. A click
// anywhere closes it. Without a usable picture it becomes a plain framed
// window sized to the message.

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace kirimo {

class CrLabel;
struct AppContext;

class MessageWindow : public QWidget
{
    Q_OBJECT
public:
    // Margin around the text on the plain window.
    static constexpr int kPlainMargin = 24;
    // Frame of the picture box on each side.
    static constexpr int kFrame = 1;

    explicit MessageWindow(const AppContext &ctx, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;
    // A small line at the bottom that says what the window takes (clicks, keys).
    void setHint(const QString &hint);
    QString hint() const;
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    // Reads the notice picture and sizes the window to it; the text colour
    // of the skin goes with the picture.
    void loadPicture();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    const AppContext &m_ctx;
    CrLabel *m_label;
    QLabel *m_hint = nullptr;

private:
    void layoutMessage();

    QPixmap m_picture;
};

} // namespace kirimo
