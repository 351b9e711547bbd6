#pragma once
// A number field of the side panel (empty until it is first filled): takes
// digits and backspace from the keyboard, reads its text as a signed 16-bit value, and refuses text that is
// not one (pasted letters, a value past 32767) by showing its last good text
// again. An emptied field shows "0" and counts as 0.

#include <QLineEdit>

namespace kirimo {

class NumberField : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberField(QWidget *parent = nullptr);

    // Sets the field's text from a value as an edit: valueEdited follows, as
    // if the number had been typed.
    void fill(qint16 value);
    // Shows a value that the model holds already, without an edit.
    void showValue(qint16 value);

signals:
    // The field's text changed to a valid value (typed, pasted or filled).
    void valueEdited(qint16 value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void textWasEdited(const QString &text);
    QString m_lastGood = QStringLiteral("0");
};

} // namespace kirimo
