#pragma once
// Told by a model class of every change to one of its lists of rows, by row
// position, just before and just after the change. A view of the rows
// (RowsModel) then shows the model's own rows instead of a copy kept in step
// by hand, and two rows with the same text stay two rows.

namespace kirimo {

class RowsWatcher
{
public:
    virtual void aboutToInsert(int first, int last) = 0;
    virtual void inserted() = 0;
    virtual void aboutToRemove(int first, int last) = 0;
    virtual void removed() = 0;
    // Every row may have changed (a load).
    virtual void aboutToReset() = 0;
    virtual void wasReset() = 0;

protected:
    ~RowsWatcher() = default;
};

// Where a model keeps the watcher of one of its lists. The watcher stays with
// the object it was given to: a copy starts without one (its changes are not
// those of the rows shown), and assigning other rows to the object keeps it
// (the assignment itself is not told; the owner of the view tells it).
class WatcherSlot
{
public:
    WatcherSlot() = default;
    WatcherSlot(const WatcherSlot &) {}
    WatcherSlot &operator=(const WatcherSlot &) { return *this; }
    WatcherSlot &operator=(RowsWatcher *watcher)
    {
        m_watcher = watcher;
        return *this;
    }
    operator RowsWatcher *() const { return m_watcher; }

private:
    RowsWatcher *m_watcher = nullptr;
};

// One change of a list, told to its watcher (if it has one) around it.
template<class Change>
void watchedInsert(RowsWatcher *watcher, int first, int count, Change &&change)
{
    if (watcher)
        watcher->aboutToInsert(first, first + count - 1);
    change();
    if (watcher)
        watcher->inserted();
}

template<class Change>
void watchedRemove(RowsWatcher *watcher, int first, int count, Change &&change)
{
    if (watcher)
        watcher->aboutToRemove(first, first + count - 1);
    change();
    if (watcher)
        watcher->removed();
}

template<class Change>
void watchedReset(RowsWatcher *watcher, Change &&change)
{
    if (watcher)
        watcher->aboutToReset();
    change();
    if (watcher)
        watcher->wasReset();
}

} // namespace kirimo
