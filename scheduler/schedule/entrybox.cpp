#include "scheduler/schedule/entrybox.h"

#include "scheduler/schedule/dayrows.h"
#include "shared/linebreaks.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace kirimo {

EntryBox::EntryBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Unlike the memo box, the entry box has no scroll bars.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A tab would move the focus in the entry box of old, never be typed.
    setTabChangesFocus(true);
}

namespace {

// Whether a key would type its text, by the same test the text box applies:
// editing keys and Ctrl shortcuts (Backspace, Ctrl+A, ...) type nothing.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

int EntryBox::room() const
{
    const int used = characterCount(toPlainText()) - characterCount(textCursor().selectedText());
    return qMax(0, kEntryMaxChars - used);
}

void EntryBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    const QString text = event->text();
    if (typesText(event) && characterCount(text) > room()) {
        const QString fit = leftCharacters(text, room());
        if (!fit.isEmpty())
            insertPlainText(fit);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EntryBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString fit = leftCharacters(withoutLineBreaks(commit), room());
    if (fit == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent limited(event->preeditString(), event->attributes());
    limited.setCommitString(fit, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&limited);
    event->accept();
}

void EntryBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString fit = leftCharacters(withoutLineBreaks(source->text()), room());
    if (!fit.isEmpty())
        insertPlainText(fit);
}

} // namespace kirimo
