// The ToDo panel as the user handles it: selection across the two lists, the
// pop-up menu, drops and the FormText dialog. Real drags need a display and
// are left to the end-to-end test; here the drop events are sent directly.

#include "scheduler/common/appcontext.h"
#include "scheduler/todo/formtext.h"
#include "scheduler/todo/todopanel.h"
#include "shared/textfile.h"
#include "shared/ui/notify.h"
#include "tests/support/fakeclock.h"
#include "tests/support/stagedfolder.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

using kirimo::FormText;
using kirimo::TodoPanel;
using kirimo::test::StagedFolder;

namespace {

// The one-letter items make it easy to see which row a change took.
const QByteArray kOpenFile = QByteArrayLiteral("a\r\nb\r\nc\r\n");
// Both stamps differ from the time of the test clock, so a row completed during a test can be told
// from these two.
const QByteArray kDoneFile = QByteArrayLiteral("05/01 10:00 x\r\n05/02 11:00 y\r\n");

// A panel in a window of its own, filled from the two files and laid out for mouse clicks. Members
// are destroyed from the bottom up, so the order matters: the model testers go before the panel,
// and the panel before the window, context and folder it was given. `open`, `done` and `menu` are
// plain pointers looked up by object name and are not owned here.
struct Panel {
    StagedFolder folder;
    kirimo::AppContext ctx;
    QWidget window;
    std::unique_ptr<TodoPanel> panel;
    QListView *open = nullptr;
    QListView *done = nullptr;
    QMenu *menu = nullptr;
    QStringList messages;
    // Each change the lists tell their views must fit the rows they hold.
    std::unique_ptr<QAbstractItemModelTester> openCheck;
    std::unique_ptr<QAbstractItemModelTester> doneCheck;

    // The steps follow the start-up of the program: context with its colours, panel, data folder,
    // then load. Empty colour strings leave the two skin slots empty.
    explicit Panel(const QString &textColour = QString(), const QString &backColour = QString())
    {
        folder.writeData(QStringLiteral("ToDo.dat"), kOpenFile);
        folder.writeData(QStringLiteral("ToDo2.dat"), kDoneFile);
        ctx.skin.skinS[kirimo::TextColour] = textColour;
        ctx.skin.skinS[kirimo::BackgroundColour] = backColour;
        // User messages are collected in `messages` for the tests to count. The sink holds a
        // pointer to this object, so the destructor has to take it out again.
        kirimo::setNotifySink([this](const QString &m) { messages << m; });
        panel = std::make_unique<TodoPanel>(&window, ctx);
        // As in the main window: the data folder is found after the panel is made.
        ctx.dataFolder = folder.dataFolder();
        open = window.findChild<QListView *>(QStringLiteral("ListToDomi"));
        done = window.findChild<QListView *>(QStringLiteral("ListToDosumi"));
        menu = window.findChild<QMenu *>(QStringLiteral("PM"));
        using Mode = QAbstractItemModelTester::FailureReportingMode;
        // In this mode a model signal that does not fit the rows is reported as a test failure.
        // The testers are attached before load(), so the first filling of the lists is checked
        // too.
        openCheck = std::make_unique<QAbstractItemModelTester>(open->model(), Mode::QtTest);
        doneCheck = std::make_unique<QAbstractItemModelTester>(done->model(), Mode::QtTest);
        panel->load();
        // What applySkin and the panel switch would do.
        window.resize(420, 300);
        // Tests rely on these places. The lists end at x = 399 and y = 209 in a window of 420 by
        // 300, which leaves free background to the right and below.
        open->setGeometry(10, 10, 180, 200);
        done->setGeometry(220, 10, 180, 200);
        open->show();
        done->show();
        window.show();
    }
    // Closes a form left open while the window still exists, then removes the sink before
    // `messages` goes away.
    ~Panel()
    {
        panel->closeDialog();
        kirimo::setNotifySink(nullptr);
    }

    QAction *action(const char *name) const { return menu->findChild<QAction *>(QLatin1String(name)); }
    QByteArray openFile() const { return folder.readData(QStringLiteral("ToDo.dat")); }
    QByteArray doneFile() const { return folder.readData(QStringLiteral("ToDo2.dat")); }
    // The point is in viewport coordinates, fit for events sent to the viewport. The row must be
    // scrolled into view for a click there to hit it.
    static QPoint rowCentre(QListView *list, int row)
    {
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Goes to the viewport, as that is the widget of an item view that gets the mouse. The row is
    // found where it is drawn now, so a click after a deletion hits the row that moved up.
    static void click(QListView *list, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(list->viewport(), button, {}, rowCentre(list, row));
    }
    static int count(const QListView *list) { return list->model()->rowCount(); }
    // What the list shows.
    static QStringList rows(const QListView *list)
    {
        QStringList out;
        for (int i = 0; i < count(list); ++i)
            out << list->model()->index(i, 0).data().toString();
        return out;
    }
    // Gives the first selected row, or -1 when nothing is selected. The current row does not
    // count: a list can have one without a selection.
    static int selected(const QListView *list)
    {
        const QModelIndexList picked = list->selectionModel()->selectedRows();
        return picked.isEmpty() ? -1 : picked.first().row();
    }
    // Triggers the menu's add action and then looks the form up below the window. With a form
    // already open this gives the same form again.
    FormText *openForm()
    {
        action("tuika")->trigger();
        return window.findChild<FormText *>(QStringLiteral("FormText"));
    }
};

// Sends a drag-enter and a drop to `target`; true when the drop was taken.
bool sendDrop(QWidget *target, const QPoint &pos, const QString &mimeType)
{
    // The events hold a pointer to this object, so it must live until both have been sent. Its
    // content is the same "b" for each drop, whichever row is meant: the panel completes the row
    // selected in the open list.
    QMimeData mime;
    mime.setData(mimeType, "b");
    QDragEnterEvent enter(pos, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent dropEvent(QPointF(pos), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropEvent);
    // Both events have to be accepted; taking the drag but refusing the drop counts as refused.
    return enter.isAccepted() && dropEvent.isAccepted();
}

} // namespace

class TestTodoPanel : public QObject
{
    Q_OBJECT
private slots:
    void controlsAsTheMainWindowExpects();
    void drop_data();
    void drop();
    void leftPressClearsOtherList();
    void keyboardPickClearsOtherList_data();
    void keyboardPickClearsOtherList();
    void deleteTakesRowSelectedLastWithLeftButton();
    void popUpMenuPerList();
    void menuKeyOpensAtCurrentRow();
    void formText_data();
    void formText();
    void formTextColours_data();
    void formTextColours();
    void formTextSingleAndClosedAtShutDown();
    void failedWriteKeepsListsAndTellsUser();
    void rowsShowOnceWhenThePanelFirstShows();
    void equalTextsChangeByRow_data();
    void equalTextsChangeByRow();

private:
    // Gives completed rows the stamp "12/31 23:59 ". No test here moves the clock, so it needs no
    // reset between tests.
    kirimo::test::FakeClock m_clock{QDateTime(QDate(2001, 12, 31), QTime(23, 59, 30))};
};

void TestTodoPanel::controlsAsTheMainWindowExpects()
{
    // A bare window is used first, because the Panel helper shows both lists itself and would hide
    // their state right after construction.
    QWidget window;
    kirimo::AppContext ctx;
    TodoPanel panel(&window, ctx);
    auto *open = window.findChild<QListView *>(QStringLiteral("ListToDomi"));
    auto *done = window.findChild<QListView *>(QStringLiteral("ListToDosumi"));
    QVERIFY(open && done);
    QVERIFY(open->isHidden() && done->isHidden());
    // Only the done list takes drops; a real drop elsewhere never arrives.
    QVERIFY(done->viewport()->acceptDrops());
    // Neither the open list nor the window may take drops, or letting go of a dragged row there
    // could count as completing it.
    QVERIFY(!open->acceptDrops() && !open->viewport()->acceptDrops() && !window.acceptDrops());

    Panel p;
    QCOMPARE(Panel::rows(p.open), (QStringList{"a", "b", "c"}));
    QCOMPARE(Panel::rows(p.done), (QStringList{"05/01 10:00 x", "05/02 11:00 y"}));
    QVERIFY(p.action("tuika") && p.action("sen") && p.action("del"));
    QVERIFY(p.action("sen")->isSeparator());
}

void TestTodoPanel::drop_data()
{
    // clang-format off
    QTest::addColumn<QString>("target");
    // True sends the panel's own MIME type, false plain text as another program might.
    QTest::addColumn<bool>("ownDrag");
    QTest::addColumn<bool>("completes");
    QTest::newRow("done list, on a row") << "done row" << true << true;
    QTest::newRow("done list, below the rows") << "done empty" << true << true;
    // The frame belongs to the list widget and not to its viewport, so this drop takes a different
    // way in and must work all the same.
    QTest::newRow("done list frame") << "done frame" << true << true;
    QTest::newRow("open list itself") << "open" << true << false;
    QTest::newRow("window background") << "window" << true << false;
    // Same spot as the first row, so the refusal can come from the data type alone.
    QTest::newRow("done list, foreign data") << "done row" << false << false;
    // clang-format on
}

void TestTodoPanel::drop()
{
    QFETCH(QString, target);
    QFETCH(bool, ownDrag);
    QFETCH(bool, completes);
    Panel p;
    // Selects "b", the row a successful drop must complete.
    Panel::click(p.open, 1);
    QCOMPARE(Panel::selected(p.open), 1);

    QWidget *w = &p.window;
    // Used for the "window" row: right of the done list, which ends at x = 399, and below both
    // lists.
    QPoint pos(415, 290);
    if (target == QLatin1String("done row")) {
        w = p.done->viewport();
        pos = Panel::rowCentre(p.done, 0);
    } else if (target == QLatin1String("done empty")) {
        w = p.done->viewport();
        // Three pixels above the lower edge, well below the two rows in a list 200 high.
        pos = QPoint(20, p.done->viewport()->height() - 3);
    } else if (target == QLatin1String("done frame")) {
        w = p.done;
        // Within the frame, in the coordinates of the list itself and not of its viewport.
        pos = QPoint(1, 1);
    } else if (target == QLatin1String("open")) {
        w = p.open->viewport();
        pos = Panel::rowCentre(p.open, 2);
    }
    const QString type = ownDrag ? TodoPanel::dragMimeType() : QStringLiteral("text/plain");
    QCOMPARE(sendDrop(w, pos, type), completes);

    if (completes) {
        QCOMPARE(Panel::rows(p.open), (QStringList{"a", "c"}));
        // The completed item goes to the end of the done list, with the clock's time in front of
        // it.
        QCOMPARE(Panel::rows(p.done).last(), QStringLiteral("12/31 23:59 b"));
        QCOMPARE(p.openFile(), QByteArray("a\r\nc\r\n"));
        QCOMPARE(p.doneFile(), kDoneFile + "12/31 23:59 b\r\n");
        // The completed row is gone, so nothing stays selected.
        QCOMPARE(Panel::selected(p.open), -1);
    } else {
        // A refused drop must leave the rows as well as both files as they were.
        QCOMPARE(Panel::rows(p.open), (QStringList{"a", "b", "c"}));
        QCOMPARE(Panel::count(p.done), 2);
        QCOMPARE(p.openFile(), kOpenFile);
        QCOMPARE(p.doneFile(), kDoneFile);
    }
}

void TestTodoPanel::leftPressClearsOtherList()
{
    Panel p;
    // The selection goes from done to open and back, so both directions of clearing are covered.
    Panel::click(p.done, 1);
    Panel::click(p.open, 0);
    QCOMPARE(Panel::selected(p.open), 0);
    QCOMPARE(Panel::selected(p.done), -1);
    Panel::click(p.done, 0);
    QCOMPARE(Panel::selected(p.open), -1);
    QCOMPARE(Panel::selected(p.done), 0);
    // A drop with nothing selected in the open list completes nothing.
    QVERIFY(sendDrop(p.done->viewport(), QPoint(5, 5), TodoPanel::dragMimeType()));
    // The drop itself is accepted, as its type is right, but there is no row to complete.
    QCOMPARE(Panel::count(p.open), 3);
    QCOMPARE(p.doneFile(), kDoneFile);
}

void TestTodoPanel::keyboardPickClearsOtherList_data()
{
    // True starts with a mouse click in the open list and moves on to the done list by key; false
    // goes the other way.
    QTest::addColumn<bool>("fromOpen");
    QTest::newRow("open row, then a done row by key") << true;
    QTest::newRow("done row, then an open row by key") << false;
}

// A row picked with the keys is the last one picked too: "削除" from the menu
// key must delete it and not the row still picked in the other list.
void TestTodoPanel::keyboardPickClearsOtherList()
{
    QFETCH(bool, fromOpen);
    Panel p;
    QListView *first = fromOpen ? p.open : p.done;
    QListView *second = fromOpen ? p.done : p.open;
    Panel::click(first, 0);
    // Copied before the key press, to be compared with what the lists show after the deletion.
    const QStringList firstRows = Panel::rows(first);
    QStringList secondRows = Panel::rows(second);
    second->setFocus();
    // The second list has no selection yet. Which row the key lands on is left to the view, so the
    // test asks for it and does not assume row 0.
    QTest::keyClick(second, Qt::Key_Down);
    const int picked = Panel::selected(second);
    QVERIFY(picked >= 0);
    // The key press has to clear the click's selection, otherwise the delete below would have two
    // rows to choose from.
    QCOMPARE(Panel::selected(first), -1);
    p.action("del")->trigger();
    secondRows.removeAt(picked);
    QCOMPARE(Panel::rows(first), firstRows);
    QCOMPARE(Panel::rows(second), secondRows);
    // The file of the list clicked first must keep its bytes, which shows that the deletion hit
    // the other list.
    QCOMPARE(fromOpen ? p.openFile() : p.doneFile(), fromOpen ? kOpenFile : kDoneFile);
}

void TestTodoPanel::deleteTakesRowSelectedLastWithLeftButton()
{
    Panel p;
    QAction *del = p.action("del");
    // With no selection the action must do nothing, and must not fall back to row 0.
    del->trigger(); // nothing selected
    QCOMPARE(Panel::count(p.open), 3);
    QCOMPARE(Panel::count(p.done), 2);

    Panel::click(p.open, 0);
    Panel::click(p.done, 1);
    // A right click elsewhere moves no selection.
    Panel::click(p.open, 2, Qt::RightButton);
    // The right click opened the pop-up menu. It is closed here so that it does not catch the next
    // click.
    p.menu->hide();
    Panel::click(p.done, 0, Qt::RightButton);
    p.menu->hide();
    QCOMPARE(Panel::selected(p.open), -1);
    // Row 1 is still picked although the right clicks landed on other rows, so the delete takes
    // "y".
    QCOMPARE(Panel::selected(p.done), 1);
    del->trigger();
    QCOMPARE(Panel::rows(p.done), QStringList{"05/01 10:00 x"});
    QCOMPARE(p.doneFile(), QByteArray("05/01 10:00 x\r\n"));
    QCOMPARE(p.openFile(), kOpenFile);

    // The deleted row took the selection with it: a second 削除 does nothing.
    del->trigger();
    // Without clearing, the selection could slip to "x" and the second delete would take that too.
    QCOMPARE(Panel::count(p.done), 1);

    Panel::click(p.open, 1);
    del->trigger();
    QCOMPARE(Panel::rows(p.open), (QStringList{"a", "c"}));
    QCOMPARE(p.openFile(), QByteArray("a\r\nc\r\n"));
    QCOMPARE(p.doneFile(), QByteArray("05/01 10:00 x\r\n"));
    // Nor does the row that moved up into the deleted one's place get picked.
    QCOMPARE(Panel::selected(p.open), -1);
    // "c" now stands at row 1, where "b" was. Another delete must leave it alone.
    del->trigger();
    QCOMPARE(Panel::rows(p.open), (QStringList{"a", "c"}));
}

void TestTodoPanel::popUpMenuPerList()
{
    Panel p;
    Panel::click(p.open, 0, Qt::RightButton);
    QVERIFY(p.menu->isVisible());
    QVERIFY(p.action("tuika")->isVisible() && p.action("sen")->isVisible());
    p.menu->hide();

    Panel::click(p.done, 0, Qt::RightButton);
    QVERIFY(p.menu->isVisible());
    // In the done list the menu is cut down to the delete entry: adding makes no sense there, and
    // a separator above a single entry would be left over.
    QVERIFY(!p.action("tuika")->isVisible() && !p.action("sen")->isVisible());
    QVERIFY(p.action("del")->isVisible());
    p.menu->hide();
    // Neither right click may have selected the row under it.
    QCOMPARE(Panel::selected(p.open), -1);
    QCOMPARE(Panel::selected(p.done), -1);
}

// The menu key opens the menu on the current row, also when that row was
// scrolled out of view (the menu would open far from the list).
void TestTodoPanel::menuKeyOpensAtCurrentRow()
{
    Panel p;
    // A hundred rows cannot fit into a list 200 pixels high, so there is something to scroll.
    QByteArray many;
    for (int i = 0; i < 100; ++i)
        many += "item " + QByteArray::number(i) + "\r\n";
    p.folder.writeData(QStringLiteral("ToDo.dat"), many);
    p.panel->load();
    // Waits until the window is really on screen, so that the click and the scrolling work on a
    // finished layout.
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    // Makes row 1 the current one, which scrolling afterwards does not change.
    Panel::click(p.open, 1);
    p.open->verticalScrollBar()->setValue(p.open->verticalScrollBar()->maximum());
    // Checks the starting point: without the row being out of view the test would prove nothing.
    QVERIFY(!p.open->viewport()->rect().intersects(p.open->visualRect(p.open->currentIndex())));

    // An event from the menu key, with empty points for its position, so the panel has to work out
    // the place from the current row.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(p.open, &key);
    QVERIFY(p.menu->isVisible());
    // Asked again after the event, since bringing the row back into view changes where it is
    // drawn.
    const QRect row = p.open->visualRect(p.open->currentIndex());
    QVERIFY(p.open->viewport()->rect().intersects(row));
    // The menu's corner sits exactly on the middle of the row, in screen coordinates.
    QCOMPARE(p.menu->pos(), p.open->viewport()->mapToGlobal(row.center()));
    p.menu->hide();
}

void TestTodoPanel::formText_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("item"); // the row added, when it differs from the text
    QTest::newRow("Enter adds") << QStringLiteral("牛乳を買う") << "enter" << true << true << QString();
    // The blanks at both ends must reach the list and the file; a trimmed "two" would fail.
    QTest::newRow("OK adds, blanks kept") << QStringLiteral(" two ") << "ok" << true << true << QString();
    // An empty text is not added and the form stays open, unlike Esc and Cancel, which close it
    // without adding.
    QTest::newRow("Enter on empty text") << QString() << "enter" << false << false << QString();
    QTest::newRow("OK on empty text") << QString() << "ok" << false << false << QString();
    QTest::newRow("Esc") << QStringLiteral("x") << "esc" << false << true << QString();
    QTest::newRow("Cancel") << QStringLiteral("x") << "can" << false << true << QString();
    // One item, not three rows of the file.
    QTest::newRow("pasted line breaks become blanks") << QStringLiteral("L1\nL2\r\nL3\r") << "paste" << true << true
                                                      << QStringLiteral("L1 L2 L3 ");
    // clang-format on
}

void TestTodoPanel::formText()
{
    QFETCH(QString, text);
    QFETCH(QString, how);
    QFETCH(bool, added);
    QFETCH(bool, closes);
    QFETCH(QString, item);
    // An empty "item" column means that the row reads just like the text typed in.
    if (item.isEmpty())
        item = text;
    Panel p;
    // Turns null by itself once the form is deleted, which is how the test sees the closing
    // further down.
    QPointer<FormText> form = p.openForm();
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("ToDoメモ"));
    // The form must not block the main window; formTextSingleAndClosedAtShutDown() works in the
    // list while it is open.
    QVERIFY(!form->isModal());
    auto *edit = form->findChild<QLineEdit *>(QStringLiteral("TextToDo"));
    auto *ok = form->findChild<QAbstractButton *>(QStringLiteral("ok"));
    auto *can = form->findChild<QAbstractButton *>(QStringLiteral("can"));
    QVERIFY(edit && ok && can);
    QVERIFY(ok->isCheckable() && can->isCheckable());

    // Goes through the clipboard, as line breaks get into a one-line field by pasting. CR LF
    // together becomes one blank, so "L1\nL2\r\nL3\r" turns into "L1 L2 L3 " with one blank for
    // each of the three breaks.
    if (how == QLatin1String("paste")) {
        QApplication::clipboard()->setText(text);
        edit->paste();
    } else {
        edit->insert(text); // Japanese comes in through the input method, not as key presses
    }
    // The pasted text is confirmed with Enter as well, so that row shares this branch.
    if (how == QLatin1String("enter") || how == QLatin1String("paste"))
        QTest::keyClick(edit, Qt::Key_Return);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(edit, Qt::Key_Escape);
    else
        QTest::mouseClick(how == QLatin1String("ok") ? ok : can, Qt::LeftButton);

    if (closes) {
        // The form is deleted some time after it closes, so the test keeps the event loop running
        // until the pointer is null.
        QTRY_VERIFY(!form); // closed and deleted
    } else {
        QVERIFY(form->isVisible());
        // The button is checkable and would stay pressed after a refused OK; it has to be up again
        // for the next try.
        QVERIFY(!ok->isChecked());
    }
    // The Japanese item is spelled out as its ten bytes in code page 932, two for each character.
    // The other items are plain ASCII, where toLatin1() gives the same bytes.
    const QByteArray encoded = item == QStringLiteral("牛乳を買う")
                                   ? QByteArrayLiteral("\x8b\x8d\x93\xfb\x82\xf0\x94\x83\x82\xa4")
                                   : item.toLatin1();
    QCOMPARE(Panel::rows(p.open).size(), added ? 4 : 3);
    if (added) {
        // A new item goes to the end of the open list, and the file gets it as one further line.
        QCOMPARE(Panel::rows(p.open).last(), item);
        QCOMPARE(p.openFile(), kOpenFile + encoded + "\r\n");
    } else {
        QCOMPARE(p.openFile(), kOpenFile);
    }
}

void TestTodoPanel::formTextColours_data()
{
    // Colours arrive as decimal numbers in text form, with red in the lowest byte. 255 is pure
    // red; 30 * 65536 + 20 * 256 + 10 = 1971210 is red 10, green 20, blue 30.
    QTest::addColumn<QString>("textSlot");
    QTest::addColumn<QString>("backSlot");
    // red + 256 * green + 65536 * blue
    QTest::newRow("skin colours") << QString::number(0x0000ff) << QString::number(30 * 65536 + 20 * 256 + 10);
    QTest::newRow("empty slots keep the defaults") << QString() << QString();
}

void TestTodoPanel::formTextColours()
{
    QFETCH(QString, textSlot);
    QFETCH(QString, backSlot);
    Panel p(textSlot, backSlot);
    FormText *form = p.openForm();
    QVERIFY(form);
    // What Qt would give such a widget without a skin, used as the expected background when the
    // slot is empty.
    const QPalette defaults = QApplication::palette(form);
    const QColor back = backSlot.isEmpty() ? defaults.color(QPalette::Window) : QColor(10, 20, 30);
    // The buttons' text colour falls back to the application's palette when its slot is empty.
    const QColor text = textSlot.isEmpty() ? QApplication::palette().color(QPalette::ButtonText) : QColor(255, 0, 0);
    QCOMPARE(form->palette().color(QPalette::Window), back);
    for (const char *name : {"ok", "can"}) {
        auto *b = form->findChild<QAbstractButton *>(QLatin1String(name));
        QCOMPARE(b->palette().color(QPalette::ButtonText), text);
        // The button's own background is compared just when the skin sets one; with an empty slot
        // it is left open.
        if (!backSlot.isEmpty())
            QCOMPARE(b->palette().color(QPalette::Button), back);
    }
}

void TestTodoPanel::formTextSingleAndClosedAtShutDown()
{
    Panel p;
    // Watched through a QPointer because closeDialog() below deletes the form.
    QPointer<FormText> first = p.openForm();
    FormText *second = p.openForm();
    // A second "add" must bring back the form that is already open and not make another one.
    QCOMPARE(second, first.data());
    QCOMPARE(p.window.findChildren<FormText *>().size(), 1);
    const QRect screen = first->screen()->availableGeometry();
    // Centred on the screen, with two pixels allowed in all for the rounding of odd sizes.
    QVERIFY((first->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    // The main window stays usable meanwhile.
    Panel::click(p.open, 2);
    p.action("del")->trigger();
    QCOMPARE(Panel::count(p.open), 2);

    // What the main window would call on its way down: the form must go although the user neither
    // confirmed nor cancelled it.
    p.panel->closeDialog();
    QTRY_VERIFY(!first);
}

void TestTodoPanel::failedWriteKeepsListsAndTellsUser()
{
    Panel p;
    const QString path = p.folder.dataFolder() + QStringLiteral("ToDo.dat");
    // The file has to go before a directory of the same name can take its place.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path)); // blocks the write even for root
    Panel::click(p.open, 0);
    p.action("del")->trigger();
    // The row stays deleted on screen although the file could not be written.
    QCOMPARE(Panel::rows(p.open), (QStringList{"b", "c"}));
    QCOMPARE(p.messages.size(), 1);
    // What failed and that nothing is lost, then the system's reason.
    const QStringList lines = p.messages.first().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().contains(QStringLiteral("ToDo.dat」を保存できませんでした。ToDoメモの内容は残っています")));
    // The wording of the reason depends on the system, so the test just asks for some text.
    QVERIFY(!lines.last().isEmpty());

    QVERIFY(QDir().rmdir(path));
    // "a" is gone from the list, so row 0 is now "b".
    Panel::click(p.open, 0);
    QVERIFY(sendDrop(p.done->viewport(), QPoint(5, 5), TodoPanel::dragMimeType()));
    // One write settles both changes: the deletion of "a" that had failed and the completion of
    // "b".
    QCOMPARE(p.openFile(), QByteArray("c\r\n"));
    QCOMPARE(p.messages.size(), 1);
}

// Start-up only names the files while the panel is hidden; the lists get
// their rows when they first show, once, and again after each load.
void TestTodoPanel::rowsShowOnceWhenThePanelFirstShows()
{
    // Built by hand and without the Panel helper, which shows the lists and so would hide when the
    // rows arrive.
    StagedFolder folder;
    folder.writeData(QStringLiteral("ToDo.dat"), kOpenFile);
    folder.writeData(QStringLiteral("ToDo2.dat"), kDoneFile);
    kirimo::AppContext ctx;
    ctx.dataFolder = folder.dataFolder();
    QWidget window;
    TodoPanel panel(&window, ctx);
    window.show();
    panel.load();
    // The window is visible but the two lists are not, and that is what counts: nothing has been
    // read yet.
    QCOMPARE(Panel::count(panel.openList()), 0);
    // What the files hold when the panel first shows.
    folder.writeData(QStringLiteral("ToDo.dat"), kOpenFile + "d\r\n");

    panel.openList()->show();
    panel.doneList()->show();
    // "d" was written after load(), so finding it here shows that the file is read at the first
    // showing and not earlier.
    QCOMPARE(Panel::rows(panel.openList()), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(Panel::count(panel.doneList()), 2);
    // With the lists on screen the rows are replaced at once. If they were added to the old ones,
    // there would be eight open rows.
    panel.load();
    QCOMPARE(Panel::rows(panel.openList()), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(Panel::count(panel.doneList()), 2);
}

void TestTodoPanel::equalTextsChangeByRow_data()
{
    // Both lists hold two equal rows with another between them; each change
    // names a row by its position, and the file shows which one went.
    // clang-format off
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("openFile");
    QTest::addColumn<QByteArray>("doneFile");
    // "y" stands at rows 0 and 2, with the same stamp, so its text cannot tell the two apart.
    const QByteArray done = "05/01 10:00 y\r\n05/02 11:00 z\r\n05/01 10:00 y\r\n";
    // From x, b, x the row 2 goes and x, b is left. A search by text would find row 0 first and
    // leave b, x, which is the result expected in the next row.
    QTest::newRow("削除 the second open x") << "open" << "delete" << 2 << QByteArray("x\r\nb\r\n") << done;
    QTest::newRow("削除 the first open x") << "open" << "delete" << 0 << QByteArray("b\r\nx\r\n") << done;
    QTest::newRow("complete the second x") << "open" << "drop" << 2 << QByteArray("x\r\nb\r\n")
                                           << done + "12/31 23:59 x\r\n";
    QTest::newRow("complete the first x") << "open" << "drop" << 0 << QByteArray("b\r\nx\r\n")
                                          << done + "12/31 23:59 x\r\n";
    QTest::newRow("削除 the second done y") << "done" << "delete" << 2 << QByteArray("x\r\nb\r\nx\r\n")
                                          << QByteArray("05/01 10:00 y\r\n05/02 11:00 z\r\n");
    QTest::newRow("削除 the first done y") << "done" << "delete" << 0 << QByteArray("x\r\nb\r\nx\r\n")
                                         << QByteArray("05/02 11:00 z\r\n05/01 10:00 y\r\n");
    // clang-format on
}

void TestTodoPanel::equalTextsChangeByRow()
{
    QFETCH(QString, list);
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QByteArray, openFile);
    QFETCH(QByteArray, doneFile);
    Panel p;
    // Replaces the files the helper has already loaded; the lists still show the old rows until
    // load() runs again.
    p.folder.writeData(QStringLiteral("ToDo.dat"), "x\r\nb\r\nx\r\n");
    p.folder.writeData(QStringLiteral("ToDo2.dat"), "05/01 10:00 y\r\n05/02 11:00 z\r\n05/01 10:00 y\r\n");
    p.panel->load(); // read again, as after a change from outside
    QCOMPARE(Panel::rows(p.open), (QStringList{"x", "b", "x"}));

    // The list in which the row is picked. Drops are sent to the done list in any case, so they go
    // with rows picked in the open list.
    QListView *picked = list == QLatin1String("open") ? p.open : p.done;
    Panel::click(picked, row);
    if (how == QLatin1String("drop"))
        QVERIFY(sendDrop(p.done->viewport(), QPoint(5, 5), TodoPanel::dragMimeType()));
    else
        p.action("del")->trigger();

    QCOMPARE(p.openFile(), openFile);
    QCOMPARE(p.doneFile(), doneFile);
    // The lists show the rows as they are now, nothing picked.
    QCOMPARE(Panel::rows(p.open), p.panel->lists().openItems());
    QCOMPARE(Panel::rows(p.done), p.panel->lists().doneItems());
    // Turning the shown rows back into bytes ties view, lists and file together: a view that lost
    // the wrong "x" would differ here even with a correct file.
    QCOMPARE(kirimo::encodeLines(Panel::rows(p.open)), openFile);
    QCOMPARE(kirimo::encodeLines(Panel::rows(p.done)), doneFile);
    // The equal row that is left must not inherit the selection.
    QCOMPARE(Panel::selected(picked), -1);
}

// Makes a full QApplication, which the widgets, the clipboard and the palettes in these tests
// need.
QTEST_MAIN(TestTodoPanel)
#include "test_todopanel.moc"
