#pragma once
// The entry box of the schedule book: wraps its text over several lines, but
// what it holds is one line of a month file, so no line break ever gets in
// (Enter is refused, pasted or dropped breaks become blanks), and no more
// than kEntryMaxChars characters can be typed, pasted or composed into it.
// Text set by the program is not limited.

#include <QPlainTextEdit>

namespace kirimo {

class EntryBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit EntryBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Characters that may still be added in place of the selection.
    int room() const;
};

} // namespace kirimo
