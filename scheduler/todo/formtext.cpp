/*
 * Builds a small dialog with one text box and hands the typed line to its listeners through
 * itemEntered. Enter and the OK button both lead to confirm(), which emits the text and closes;
 * Cancel closes without emitting. Closing also deletes the dialog, so a pointer to it must not be
 * used afterwards.
 */
#include "scheduler/todo/formtext.h"

#include "scheduler/common/appcontext.h"
#include "shared/ui/skinneddialog.h"
#include "shared/ui/windowplace.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kirimo {

namespace {

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    makeSpringBack(b);
    // Enter belongs to the text box; no button may take it as default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

FormText::FormText(const AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormText"));
    // The deletion waits for the event loop, so confirm() can still return normally after its
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowModality(Qt::NonModal);
    setWindowTitle(QStringLiteral("ToDoメモ"));

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("TextToDo"));
    m_text->setMinimumWidth(260);
    m_ok = makeButton(QStringLiteral("ok"), QStringLiteral("OK"), this);
    m_cancel = makeButton(QStringLiteral("can"), QStringLiteral("Cancel"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    colourSkinnedWindow(this, {m_ok, m_cancel}, {}, ctx.skin);

    connect(m_ok, &QAbstractButton::clicked, this, &FormText::confirm);
    connect(m_text, &QLineEdit::returnPressed, this, &FormText::confirm);
    connect(m_cancel, &QAbstractButton::clicked, this, &QWidget::close);
    // Esc reaches QDialog::reject, which closes (and so deletes) the dialog.
}

void FormText::showCentred()
{
    // The size has to be settled before centring; a dialog not yet shown may not have its final
    // one.
    adjustSize();
    centreOnScreen(this);
    show();
    raise();
    activateWindow();
}

void FormText::confirm()
{
    // An empty box keeps the dialog open. Blanks alone do pass, as nothing is trimmed.
    const QString text = m_text->text();
    if (text.isEmpty())
        return;
    // A directly connected receiver has finished with the text before the box is cleared.
    emit itemEntered(text);
    m_text->clear();
    close();
}

} // namespace kirimo
