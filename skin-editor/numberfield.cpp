#include "skin-editor/numberfield.h"

#include "skin-editor/bindings.h"

#include <QKeyEvent>

namespace kirimo {

NumberField::NumberField(QWidget *parent)
    : QLineEdit(parent)
{
    // Full-width digits from an input method are not numbers to set.ini.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textEdited, this, &NumberField::textWasEdited);
}

void NumberField::fill(qint16 value)
{
    setText(QString::number(value));
    textWasEdited(text());
}

void NumberField::showValue(qint16 value)
{
    const QSignalBlocker quiet(this);
    setText(QString::number(value));
    m_lastGood = text();
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    // Only characters are filtered: moving the caret, Delete and the editing
    // shortcuts work as in any field; what they leave is checked as an edit.
    const QString t = event->text();
    const bool typesCharacter = !t.isEmpty() && t.at(0).isPrint()
                                && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typesCharacter && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) {
        event->accept();
        return;
    }
    // Enter does nothing here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberField::textWasEdited(const QString &text)
{
    // The sign left alone by deleting a negative number's digits is an
    // emptied field, as for a positive number.
    const bool emptied = text.isEmpty() || text == QLatin1String("-");
    const std::optional<qint16> v = emptied ? std::optional<qint16>(0) : fieldValue(text);
    if (!v) {
        // Refused: the last good text comes back, the caret at its end.
        const QSignalBlocker quiet(this);
        setText(m_lastGood);
        return;
    }
    if (emptied) {
        const QSignalBlocker quiet(this);
        setText(QStringLiteral("0"));
        // The next digit replaces the 0 instead of following it.
        selectAll();
    }
    m_lastGood = this->text();
    emit valueEdited(*v);
}

} // namespace kirimo
