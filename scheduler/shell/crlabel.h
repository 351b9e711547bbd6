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

private:
    QString m_text;
};

} // namespace kirimo
