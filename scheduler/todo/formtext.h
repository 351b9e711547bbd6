#pragma once
// The small "ToDoメモ" dialog in which a new open item is typed. It does not
// block the main window and is deleted when it closes, so every opening starts
// afresh.

#include <QDialog>

class QAbstractButton;
class QLineEdit;

namespace kirimo {

struct AppContext;

class FormText : public QDialog
{
    Q_OBJECT
public:
    FormText(const AppContext &ctx, QWidget *parent = nullptr);

    // Centres the dialog on the screen and shows it.
    void showCentred();

signals:
    // A non-empty text was confirmed; the dialog closes right after.
    void itemEntered(const QString &text);

private:
    void confirm();

    QLineEdit *m_text = nullptr;
    QAbstractButton *m_ok = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

} // namespace kirimo
