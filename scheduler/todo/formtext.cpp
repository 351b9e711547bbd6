#include "formtext.h"

#include "appcontext.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kirimo {

namespace {

// The skinned dialogs use push-like check boxes that spring back after each
// click; a checkable push button set back at once behaves the same.
QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCheckable(true);
    // Enter belongs to the text box; no button may take it as default.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

FormText::FormText(const AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormText"));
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

    applySkinColours(ctx);

    connect(m_ok, &QAbstractButton::clicked, this, &FormText::confirm);
    connect(m_text, &QLineEdit::returnPressed, this, &FormText::confirm);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        m_cancel->setChecked(false);
        close();
    });
    // Esc reaches QDialog::reject, which closes (and so deletes) the dialog.
}

void FormText::applySkinColours(const AppContext &ctx)
{
    const auto background = skinColour(ctx.skin.skinS[BackgroundColour]);
    const auto text = skinColour(ctx.skin.skinS[TextColour]);
    if (background) {
        QPalette p = palette();
        p.setColor(QPalette::Window, *background);
        setPalette(p);
        setAutoFillBackground(true);
    }
    for (QAbstractButton *b : {m_ok, m_cancel}) {
        QPalette p = b->palette();
        if (background)
            p.setColor(QPalette::Button, *background);
        if (text)
            p.setColor(QPalette::ButtonText, *text);
        b->setPalette(p);
    }
}

void FormText::showCentred()
{
    adjustSize();
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r(QPoint(), frameGeometry().size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void FormText::confirm()
{
    m_ok->setChecked(false);
    const QString text = m_text->text();
    if (text.isEmpty())
        return;
    emit itemEntered(text);
    m_text->clear();
    close();
}

} // namespace kirimo
