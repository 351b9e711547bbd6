/*
 * Finds edits by comparing the model with m_known, a copy of it, and keeps the differences as
 * steps on two stacks. record() puts a new step on m_done or folds the changes into the last one,
 * then refreshes the copy. undo() and redo() share step(), which writes one step's values into the
 * model and moves that step to the other stack. m_known must be refreshed after the model is
 * written here, or the next record() would take the write for a new edit.
 */
#include "skin-editor/authoring/edithistory.h"

#include <algorithm>

namespace kirimo::tailora {

namespace {
constexpr int kMaxSteps = 1000;

bool isNumberLine(int line) { return line >= skinXYLine(0) && line < skinXYLine(kSkinXYSlots); }
} // namespace

QString slotValue(const SkinModel &model, int line)
{
    if (line == kBackPictureLine)
        return model.backPicture;
    if (isNumberLine(line))
        return QString::number(model.skinXY[line - skinXYLine(0)]);
    const int s = line - skinSLine(0);
    return s >= 0 && s < kSkinSStored ? model.skinS[s] : QString();
}

void setSlotValue(SkinModel &model, int line, const QString &value)
{
    if (line == kBackPictureLine) {
        model.backPicture = value;
    } else if (isNumberLine(line)) {
        // toShort() gives 0 for text that is no signed 16-bit number.
        model.skinXY[line - skinXYLine(0)] = value.toShort();
    } else {
        const int s = line - skinSLine(0);
        if (s >= 0 && s < kSkinSStored)
            model.skinS[s] = value;
    }
}

EditHistory::EditHistory(SkinModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_known(model)
{}

void EditHistory::reset()
{
    m_known = m_model;
    m_done.clear();
    m_undone.clear();
    m_open = false;
    emit stateChanged();
}

bool EditHistory::record(int mergeKey)
{
    QList<SlotChange> changes;
    for (int line = 1; line <= kSetIniLines; ++line) {
        const QString before = slotValue(m_known, line);
        const QString after = slotValue(m_model, line);
        if (before != after)
            changes.append({line, before, after});
    }
    if (changes.isEmpty())
        return false;
    m_known = m_model;
    // The undone steps started from a state this edit has left, so they can no longer be redone.
    m_undone.clear();

    // Only more of the same: a colour chosen while a field has the focus is
    // a step of its own.
    const auto sameLines = [&] {
        const QList<SlotChange> &held = m_done.last().changes;
        return std::all_of(changes.cbegin(), changes.cend(), [&](const SlotChange &c) {
            return std::any_of(held.cbegin(), held.cend(), [&](const SlotChange &h) { return h.line == c.line; });
        });
    };
    if (m_open && mergeKey >= 0 && !m_done.isEmpty() && m_done.last().mergeKey == mergeKey && sameLines()) {
        // A merged change keeps its first `before` and takes the newest `after`: 5 to 1, 1 to 12
        // and 12 to 120 become one change from 5 to 120.
        QList<SlotChange> &merged = m_done.last().changes;
        for (const SlotChange &c : changes) {
            auto it = std::find_if(merged.begin(), merged.end(), [&](const SlotChange &m) { return m.line == c.line; });
            if (it == merged.end())
                merged.append(c);
            else
                it->after = c.after;
        }
        merged.removeIf([](const SlotChange &c) { return c.before == c.after; });
        if (merged.isEmpty()) {
            // Typed back to what it was: nothing left to take back.
            m_done.removeLast();
            m_open = false;
        }
    } else {
        m_done.append({changes, mergeKey});
        if (m_done.size() > kMaxSteps)
            m_done.removeFirst();
        m_open = mergeKey >= 0;
    }
    emit stateChanged();
    return true;
}

void EditHistory::closeStep() { m_open = false; }

bool EditHistory::step(QList<EditStep> &from, QList<EditStep> &to, bool back)
{
    // An unrecorded edit lands on m_done and empties m_undone, so undo takes back that edit, while
    // redo then finds nothing and returns false.
    record();
    m_open = false;
    if (from.isEmpty())
        return false;
    const EditStep s = from.takeLast();
    QList<int> lines;
    for (const SlotChange &c : s.changes) {
        setSlotValue(m_model, c.line, back ? c.before : c.after);
        lines.append(c.line);
    }
    // Done before the signals, so that a handler of applied() that saves and calls record() finds
    // no difference and adds no step.
    m_known = m_model;
    to.append(s);
    emit applied(lines);
    emit stateChanged();
    return true;
}

bool EditHistory::undo() { return step(m_done, m_undone, true); }
bool EditHistory::redo() { return step(m_undone, m_done, false); }

} // namespace kirimo::tailora
