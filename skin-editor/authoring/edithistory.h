#pragma once
// Undo and redo for Tailora. Every edit ends by saving the skin; the history
// is told at that moment and records what changed in the model since the
// last step, slot by slot, so every kind of edit (fields, drags, keys,
// pictures, colours, author, tray icon) can be taken back without each
// knowing about the history.

#include "shared/skin.h"

#include <QList>
#include <QObject>
#include <QString>

namespace kirimo::tailora {

// A slot of the model by its line of set.ini (1 to 76), as text: numbers in
// plain decimal.
QString slotValue(const SkinModel &model, int line);
void setSlotValue(SkinModel &model, int line, const QString &value);

struct SlotChange {
    int line;
    QString before, after;
    bool operator==(const SlotChange &) const = default;
};

struct EditStep {
    QList<SlotChange> changes;
    int mergeKey = -1;
};

class EditHistory : public QObject
{
    Q_OBJECT
public:
    // `model` is the editor's model; it outlives the history.
    explicit EditHistory(SkinModel &model, QObject *parent = nullptr);

    // A new history from the model as it stands (a skin opened or created).
    void reset();

    // Records what changed since the last step as one step; false (and no
    // step) when nothing changed. Steps with the same mergeKey (>= 0) that
    // follow each other and change the same slots join into one until
    // closeStep(): typing "120" into a field is one step.
    bool record(int mergeKey = -1);
    // The next record starts a step of its own (the field lost the focus).
    void closeStep();

    bool canUndo() const { return !m_done.isEmpty(); }
    bool canRedo() const { return !m_undone.isEmpty(); }
    const QList<EditStep> &steps() const { return m_done; }

    // Puts the model back (forward) by one step and emits applied(). An edit
    // not yet recorded is recorded first, so it is what undo takes back.
    bool undo();
    bool redo();

signals:
    // After undo or redo: the lines that changed. The window saves and
    // shows the model again.
    void applied(const QList<int> &lines);
    // canUndo() or canRedo() may have changed.
    void stateChanged();

private:
    bool step(QList<EditStep> &from, QList<EditStep> &to, bool back);

    SkinModel &m_model;
    SkinModel m_known; // the model as the last step left it
    QList<EditStep> m_done, m_undone;
    bool m_open = false; // the last step may take more of its mergeKey
};

} // namespace kirimo::tailora
