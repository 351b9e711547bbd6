#pragma once
// A label whose text keeps the single CR line breaks of the system's own
// texts; it shows each CR as a line break.

#include <QLabel>

namespace kirimo {

class CrLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString crText READ crText WRITE setCrText)
public:
    explicit CrLabel(QWidget *parent = nullptr);

    // Changes the shown text only when it differs (cheap to call every tick).
    void setCrText(const QString &text);
    QString crText() const { return m_text; }

    // Lays the lines out at a fixed pitch in pixels (0: the font's own line
    // spacing), for captions that must fall exactly beside other controls.
    void setLinePitch(int pixels);
    int linePitch() const { return m_linePitch; }
    // Where the first of those lines starts (with a pitch only).
    void setLineOrigin(QPoint origin);
    QPoint lineOrigin() const { return m_origin; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_linePitch = 0;
    QPoint m_origin;
};

} // namespace kirimo
