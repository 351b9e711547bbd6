#pragma once
// The keys that move the schedule book from the entry and memo boxes, which
// keep the focus: Alt+Up/Alt+Down a day, Page Up/Page Down a week, Alt+Home
// and Alt+End the first and last day, Ctrl+Page Up/Ctrl+Page Down the month,
// Ctrl+Home today, Ctrl+F the search window. Every other key belongs to the
// box.

#include <Qt>

namespace kirimo {

enum class DayMove {
    None,
    PreviousDay,
    NextDay,
    WeekBack,
    WeekOn,
    FirstDay,
    LastDay,
    PreviousMonth,
    NextMonth,
    Today,
    Search
};

DayMove dayMoveForKey(int key, Qt::KeyboardModifiers modifiers);

// The row that `move` selects from `row` in a month of `rows` rows (stopping
// at either end); -1 for the moves that are not within the month.
int dayRowAfter(DayMove move, int row, int rows);

} // namespace kirimo
