/*
 * Offers the skin folders found under the model's skin root and hands the selected name to the
 * editor, which does the reading, the error message and the redraw. The list is read once, while
 * the dialog is built. The Open button, a double click and Enter all lead to openSelected(), which
 * closes the dialog only after the editor accepted the package.
 */
#include "skin-editor/formdir.h"

#include "shared/platform/windowsystem.h"
#include "shared/ui/nocurrentframedelegate.h"
#include "shared/ui/windowplace.h"
#include "skin-editor/formmein.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kirimo {

Formdir::Formdir(Formmein *editor)
    : QDialog(editor, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("Formdir"));
    // Closing destroys the dialog. The editor holds it in a QPointer, which then turns null, so
    // its next showOpenDialog() builds a new one with a fresh list.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowModality(Qt::NonModal);
    setWindowTitle(QStringLiteral("フォルダを開く"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No row is selected at first, and none may look so.
    m_list->setItemDelegate(new NoCurrentFrameDelegate(m_list));
    m_list->setFixedSize(220, 180);
    m_open = new QPushButton(QStringLiteral("Open"), this);
    m_open->setObjectName(QStringLiteral("ComOpen"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("ComCan"));
    // Push buttons in a QDialog are auto-default, so Enter in the list would also press one of
    // them.
    for (QPushButton *b : {m_open, m_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_open, &QPushButton::clicked, this, &Formdir::openSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Formdir::openSelected);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    // Enter opens the selected package, Esc closes (QDialog's reject).
    connect(m_list, &QListWidget::itemActivated, this, &Formdir::openSelected);
    // A caption and a close button only, on Wayland too.
    onlyCloseButton(this);
    fillList();
}

// Called from the constructor only: showing a dialog that is still open keeps its rows and
// selection.
void Formdir::fillList()
{
    m_list->clear();
    m_list->addItems(listSkins(m_editor->model().skinRoot()));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

void Formdir::showCentred()
{
    // A dialog already on screen stays where the user moved it and is only raised. The size must
    // be settled first, as centring depends on it.
    if (!isVisible()) {
        adjustSize();
        centreOnScreen(this);
    }
    show();
    raise();
    activateWindow();
}

bool Formdir::openSelected()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return false;
    if (!m_editor->openSkin(selected.first()->text()))
        return false;
    // The deletion this triggers waits for the event loop, so the object still exists while the
    // calling signal returns.
    close();
    return true;
}

} // namespace kirimo
