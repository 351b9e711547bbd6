#pragma once
// The toolbar's small pictures, drawn in code: an opening folder, a new
// sheet, a question mark, the turning arrows of undo and redo and the skin
// check's ticked sheet; and the toolbar's 21 x 21 buttons.

#include <QIcon>

class QToolButton;
class QWidget;

namespace kirimo {

QIcon openSkinIcon();
QIcon newSkinIcon();
QIcon helpIcon();
QIcon undoIcon();
QIcon redoIcon();
QIcon checkIcon();

// A toolbar button at x on the window's top edge; it takes no focus.
QToolButton *toolButton(QWidget *parent, const QString &name, const QIcon &icon, const QString &tip, int x);

} // namespace kirimo
