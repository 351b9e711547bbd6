#pragma once
// What Tailora offers beyond editing by fields, attached to its window:
// moving and sizing elements with the mouse and the arrow keys in the
// replica, undo and redo of every edit (Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and two
// toolbar buttons), and the skin check pane. It learns of every edit through
// the window's skinSaved() and of another skin through packageShowing().

#include "skin-editor/authoring/edithistory.h"
#include "skin-editor/authoring/replicadrag.h"
#include "skin-editor/authoring/skincheck.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QToolButton;
class QWidget;

namespace kirimo {
class Formmein;
}

namespace kirimo::tailora {

class CheckPane;
class ReplicaOverlay;
class ReplicaZoom;

class Authoring : public QObject
{
    Q_OBJECT
public:
    explicit Authoring(Formmein *editor);
    ~Authoring() override;

    Formmein *editor() const { return m_editor; }
    EditHistory &history() { return m_history; }
    const QList<SkinProblem> &problems() const { return m_problems; }
    CheckPane *checkPane() const { return m_pane; }
    ReplicaOverlay *overlay() const { return m_overlay; }
    ReplicaZoom *zoomView() const { return m_zoomView; }

    // The replica at 100, 200 or 400 % (toolbar, Ctrl+1, Ctrl+2, Ctrl+4).
    void setZoom(int zoom);
    int zoom() const;

    bool undo();
    bool redo();

    // The items the shown page and element tab let the author move.
    bool movable(ReplicaItem item) const;
    // The replica controls of an item that show, and their bounds in the
    // replica (empty when none shows).
    QList<QWidget *> shownControls(ReplicaItem item) const;
    QRect itemRect(ReplicaItem item) const;
    // The movable item at a replica point: the topmost control there that
    // belongs to one.
    std::optional<ReplicaItem> itemAt(QPoint at) const;

    std::optional<ReplicaItem> selected() const { return m_selected; }
    void select(std::optional<ReplicaItem> item);

    // Mouse and keys in the replica (replica coordinates).
    // `snap` false (Alt held) drags without snapping to edges.
    void press(QPoint at);
    void moveTo(QPoint at, bool snap = true);
    void release(QPoint at, bool snap = true);
    void cancelDrag();
    const ReplicaDrag &drag() const { return m_drag; }
    // Arrow keys: the selected item by 1 pixel, 10 with Shift; one edit each.
    bool nudge(int key, bool shift);

    // The page and element tab of a problem, its element selected and the
    // side-panel control that mends it focused.
    void showProblem(const SkinProblem &problem);
    void recheck();

signals:
    void problemsChanged();
    void selectionChanged();

private:
    void skinSaved();
    void packageShowing();
    void startHistory();
    void restored();
    void showItem(ReplicaItem item, bool moveOnly);
    void saveOwnEdit();
    int focusedMergeKey() const;
    bool isEditField(const QObject *o) const;
    void updateButtons();
    void placePanes();
    void replicaChanged();
    bool eventFilter(QObject *watched, QEvent *event) override;

    Formmein *m_editor;
    EditHistory m_history;
    ReplicaDrag m_drag;
    PictureCatalog m_pictures;
    SkinReadReport m_read;
    SkinModel m_opened;
    QString m_skinName; // the skin the history belongs to
    QList<SkinProblem> m_problems;
    std::optional<ReplicaItem> m_selected;
    bool m_ownEdit = false;
    bool m_restoring = false;
    bool m_recheckQueued = false;
    QList<QPointer<QWidget>> m_editFields; // the side panel's text fields
    QPointer<QToolButton> m_undoButton, m_redoButton, m_checkButton;
    CheckPane *m_pane = nullptr;
    ReplicaOverlay *m_overlay = nullptr;
    ReplicaZoom *m_zoomView = nullptr;
    QList<QPointer<QToolButton>> m_zoomButtons;
};

} // namespace kirimo::tailora
