/*
 * Maps key presses to named moves, and moves within a month to row numbers. Both functions are
 * stateless: the result of dayMoveForKey can go straight to dayRowAfter, whose -1 tells the caller
 * that the move selects no row.
 */
#include "scheduler/schedule/daykeys.h"

#include <algorithm>

namespace kirimo {

DayMove dayMoveForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's flag says nothing about what the key means here.
    const Qt::KeyboardModifiers m = modifiers & ~Qt::KeypadModifier;
    // The modifiers are compared whole, not tested bit by bit, so Alt+Shift+Up is no day move and
    // yields None.
    if (m == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_Up:
            return DayMove::PreviousDay;
        case Qt::Key_Down:
            return DayMove::NextDay;
        case Qt::Key_Home:
            return DayMove::FirstDay;
        case Qt::Key_End:
            return DayMove::LastDay;
        default:
            return DayMove::None;
        }
    }
    if (m == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_PageUp:
            return DayMove::PreviousMonth;
        case Qt::Key_PageDown:
            return DayMove::NextMonth;
        case Qt::Key_Home:
            return DayMove::Today;
        case Qt::Key_F:
            return DayMove::Search;
        default:
            return DayMove::None;
        }
    }
    if (m == Qt::NoModifier) {
        if (key == Qt::Key_PageUp)
            return DayMove::WeekBack;
        if (key == Qt::Key_PageDown)
            return DayMove::WeekOn;
    }
    return DayMove::None;
}

int dayRowAfter(DayMove move, int row, int rows)
{
    // Without rows the clamp below would get an upper bound of -1 under its lower bound of 0,
    // which std::clamp does not allow.
    if (rows <= 0)
        return -1;
    int to = row;
    switch (move) {
    case DayMove::PreviousDay:
        to = row - 1;
        break;
    case DayMove::NextDay:
        to = row + 1;
        break;
    case DayMove::WeekBack:
        to = row - 7;
        break;
    case DayMove::WeekOn:
        to = row + 7;
        break;
    case DayMove::FirstDay:
        to = 0;
        break;
    case DayMove::LastDay:
        to = rows - 1;
        break;
    default:
        return -1;
    }
    // In a month of 31 rows, a week back from row 3 gives -4 and lands on 0.
    return std::clamp(to, 0, rows - 1);
}

} // namespace kirimo
