// The keys that move the schedule book from its boxes: which move each key
// makes, and where a move within the month lands.

#include "scheduler/schedule/daykeys.h"

#include <QTest>

using namespace kirimo;

// Checks two functions against tables: dayMoveForKey, which turns a key and its modifiers into a
// DayMove, and dayRowAfter, which turns a DayMove, the current row and the number of rows into the
// row to go to. Each test slot runs once for every row its _data slot adds and fetches the columns
// by name. Declaring DayMove as a metatype is what lets it be a column in both tables. Rows count
// from 0, so row 4 is the 5th day.
Q_DECLARE_METATYPE(kirimo::DayMove)

class TestDayKeys : public QObject
{
    Q_OBJECT
private slots:
    void keyMap_data();
    void keyMap();
    void rowAfter_data();
    void rowAfter();
};

void TestDayKeys::keyMap_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<DayMove>("move");
    const Qt::KeyboardModifiers none = Qt::NoModifier, alt = Qt::AltModifier, ctrl = Qt::ControlModifier;
    // clang-format off
    QTest::newRow("Alt+Up")          << int(Qt::Key_Up)       << alt  << DayMove::PreviousDay;
    QTest::newRow("Alt+Down")        << int(Qt::Key_Down)     << alt  << DayMove::NextDay;
    // Arrow keys on the keypad carry KeypadModifier as well, so comparing the modifiers with Alt
    // alone would miss this one.
    QTest::newRow("keypad Alt+Down") << int(Qt::Key_Down)     << (alt | Qt::KeypadModifier) << DayMove::NextDay;
    QTest::newRow("Page Up")         << int(Qt::Key_PageUp)   << none << DayMove::WeekBack;
    QTest::newRow("Page Down")       << int(Qt::Key_PageDown) << none << DayMove::WeekOn;
    QTest::newRow("Alt+Home")        << int(Qt::Key_Home)     << alt  << DayMove::FirstDay;
    QTest::newRow("Alt+End")         << int(Qt::Key_End)      << alt  << DayMove::LastDay;
    QTest::newRow("Ctrl+Page Up")    << int(Qt::Key_PageUp)   << ctrl << DayMove::PreviousMonth;
    QTest::newRow("Ctrl+Page Down")  << int(Qt::Key_PageDown) << ctrl << DayMove::NextMonth;
    QTest::newRow("Ctrl+Home")       << int(Qt::Key_Home)     << ctrl << DayMove::Today;
    QTest::newRow("Ctrl+F")          << int(Qt::Key_F)        << ctrl << DayMove::Search;
    // The box keeps its own keys: the caret, selecting, the line ends.
    QTest::newRow("Up")              << int(Qt::Key_Up)       << none << DayMove::None;
    QTest::newRow("Down")            << int(Qt::Key_Down)     << none << DayMove::None;
    QTest::newRow("Home")            << int(Qt::Key_Home)     << none << DayMove::None;
    QTest::newRow("Ctrl+End")        << int(Qt::Key_End)      << ctrl << DayMove::None;
    // Wrapped because a bare Qt::ShiftModifier has the enum's type, not the flags type the column
    // was declared with.
    QTest::newRow("Shift+Page Down") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers(Qt::ShiftModifier) << DayMove::None;
    // Each modifier alone has moves, but the two together must not count as either.
    QTest::newRow("Ctrl+Alt+Up")     << int(Qt::Key_Up)       << (ctrl | alt) << DayMove::None;
    QTest::newRow("Alt+a")           << int(Qt::Key_A)        << alt  << DayMove::None;
    // clang-format on
}

void TestDayKeys::keyMap()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(DayMove, move);
    QCOMPARE(dayMoveForKey(key, modifiers), move);
}

void TestDayKeys::rowAfter_data()
{
    QTest::addColumn<DayMove>("move");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("after");
    // clang-format off
    QTest::newRow("next day")             << DayMove::NextDay     << 4  << 31 << 5;
    QTest::newRow("no day after the last") << DayMove::NextDay    << 30 << 31 << 30;
    QTest::newRow("no day before the 1st") << DayMove::PreviousDay << 0 << 31 << 0;
    QTest::newRow("a week on")            << DayMove::WeekOn      << 10 << 30 << 17;
    // 25 + 7 = 32 is past the last row of 28, so the move stops at 27.
    QTest::newRow("a week on stops")      << DayMove::WeekOn      << 25 << 28 << 27;
    // 3 - 7 = -4 is before the first row, so the move stops at 0.
    QTest::newRow("a week back stops")    << DayMove::WeekBack    << 3  << 31 << 0;
    QTest::newRow("first day")            << DayMove::FirstDay    << 17 << 31 << 0;
    QTest::newRow("last day")             << DayMove::LastDay     << 2  << 29 << 28;
    QTest::newRow("empty list")           << DayMove::NextDay     << -1 << 0  << -1;
    // Row 4 is valid, yet the answer is -1: a month move has no row in this list, unlike a move
    // stopped at an edge, which gives a real row.
    QTest::newRow("month is not a row")   << DayMove::NextMonth   << 4  << 31 << -1;
    // clang-format on
}

void TestDayKeys::rowAfter()
{
    QFETCH(DayMove, move);
    QFETCH(int, row);
    QFETCH(int, rows);
    QFETCH(int, after);
    QCOMPARE(dayRowAfter(move, row, rows), after);
}

QTEST_GUILESS_MAIN(TestDayKeys)
#include "test_daykeys.moc"
