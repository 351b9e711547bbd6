// Tailora's window with moving, undo and the skin check attached: drags and
// keys in the replica, every kind of edit undone and redone with set.ini
// bytes compared, and the check pane following the edits.

#include "skin-editor/authoring/ui/authoring.h"
#include "skin-editor/authoring/ui/checkpane.h"
#include "skin-editor/authoring/ui/replicaoverlay.h"
#include "skin-editor/authoring/ui/replicazoom.h"
#include "skin-editor/formmein.h"
#include "skin-editor/numberfield.h"
#include "skin-editor/package/skinpackage.h"
#include "skin-editor/pictureediting.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidepanel.h"
#include "skin-editor/sidewidgets.h"
#include "tests/support/filebytes.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/stagedfolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace kirimo;
using kirimo::test::fileBytes;
using kirimo::test::writeFile;
using namespace kirimo::tailora;
using kirimo::test::StagedFolder;

namespace {

ino_t inode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// With Alt held unless told otherwise: the pointer's own way, no snapping.
void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::AltModifier)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  mods);
    QApplication::sendEvent(w, &e);
}

// An editor on a copy of the Standard skin, opened as the dialog opens it.
struct Editor {
    StagedFolder stage;
    std::unique_ptr<Formmein> window;
    Authoring *authoring = nullptr;
    QString folder;
    QString setIni;

    explicit Editor(const std::function<void(const QString &folder)> &prepare = {})
    {
        stage.copyFromStage(QStringLiteral("skin/Standard"));
        folder = stage.skinRoot() + QStringLiteral("Standard/");
        if (prepare)
            prepare(folder);
        window = std::make_unique<Formmein>(stage.path());
        authoring = new Authoring(window.get());
        window->resize(1100, 760);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->openSkin(QStringLiteral("Standard"));
        setIni = folder + QStringLiteral("set.ini");
    }
    SkinModel &model() { return window->model().skin(); }
    ReplicaOverlay *overlay() { return authoring->overlay(); }
    QWidget *control(const char *name) { return window->preview()->findChild<QWidget *>(QLatin1String(name)); }
    void showArrangement(int page, int tab)
    {
        window->pageTabs()->setCurrentIndex(page - 1);
        window->elementTabs()->setCurrentIndex(tab - 1);
    }
    NumberField *field(int i) { return window->sidePanel()->field(i); }
    PictureEditing *pictures() { return window->findChild<PictureEditing *>(QStringLiteral("pictureEditing")); }
    // A picture file outside the package, as the file dialog returns one.
    QString outsidePicture(const QString &name, int w = 20, int h = 10)
    {
        const QString path = stage.path() + QStringLiteral("/chosen/") + name;
        test::writeFile(path, test::pictureBytes("BMP", Qt::green, w, h));
        return path;
    }

    // A drag with the left button from `from` by `by`, in a few steps, on
    // `w` (the overlay unless told).
    void drag(QPoint from, QPoint by, bool drop = true, Qt::KeyboardModifiers mods = Qt::AltModifier,
              QWidget *w = nullptr)
    {
        if (!w)
            w = overlay();
        mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
        for (int i = 1; i <= 4; ++i)
            mouse(w, QEvent::MouseMove, from + by * i / 4, Qt::LeftButton, mods);
        if (drop)
            mouse(w, QEvent::MouseButtonRelease, from + by, Qt::NoButton, mods);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key(k), mods);
    }
};

using Edit = std::function<void(Editor &)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestAuthoring : public QObject
{
    Q_OBJECT

private slots:
    // Dragging the day list by (+30, +12) gives slots 0 and 1 the new numbers,
    // the fields show them, and set.ini is written once, at the drop.
    void dragOfTheDayList()
    {
        Editor e;
        // Above whatever opening the skin stacked on top, so it gets the mouse.
        QCOMPARE(e.window->preview()->children().last(), e.overlay());
        e.showArrangement(1, kContentsTab);
        QWidget *days = e.control("Listhiniti");
        QCOMPARE(days->geometry(), QRect(18, 86, 256, 176));
        QSignalSpy saves(e.window.get(), &Formmein::skinSaved);
        const ino_t before = inode(e.setIni);

        e.drag({100, 150}, {30, 12}, false);
        QCOMPARE(days->pos(), QPoint(48, 98));              // follows the pointer
        QCOMPARE(e.field(0)->text(), QStringLiteral("48")); // live numbers
        QCOMPARE(e.field(1)->text(), QStringLiteral("98"));
        QCOMPARE(saves.size(), 0);
        QCOMPARE(inode(e.setIni), before);

        mouse(e.overlay(), QEvent::MouseButtonRelease, {130, 162}, Qt::NoButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(e.model().skinXY[0], qint16(48));
        QCOMPARE(e.model().skinXY[1], qint16(98));
        SkinModel onDisk;
        QVERIFY(loadSkin(e.setIni, onDisk));
        QCOMPARE(onDisk, e.model());
        QCOMPARE(e.authoring->history().steps().size(), 1);
        QCOMPARE(e.authoring->selected(), std::optional(ReplicaItem::DayList));
    }

    // Near the background's edge the day list snaps onto it and a guide
    // shows; with Alt it goes where the pointer puts it.
    void dragSnapsToEdges()
    {
        Editor e;
        e.showArrangement(1, kContentsTab); // the day list at (18, 86)
        e.drag({100, 150}, {-16, 0}, false, Qt::NoModifier);
        QCOMPARE(e.model().skinXY[0], qint16(0));
        QCOMPARE(e.authoring->drag().guideX(), std::optional<int>(0));
        mouse(e.overlay(), QEvent::MouseMove, {84, 150}, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(e.model().skinXY[0], qint16(2));
        QVERIFY(!e.authoring->drag().guideX());
        mouse(e.overlay(), QEvent::MouseButtonRelease, {84, 150}, Qt::NoButton, Qt::NoModifier);
        QCOMPARE(e.model().skinXY[0], qint16(0));
        SkinModel onDisk;
        QVERIFY(loadSkin(e.setIni, onDisk));
        QCOMPARE(onDisk.skinXY[0], qint16(0));
    }

    // At 400 % the pane shows every replica pixel as 4 x 4 with a grid
    // between them, and a drag on it moves by replica pixels.
    void zoomedReplica()
    {
        Editor e;
        e.showArrangement(1, kContentsTab);
        QWidget *zoom = e.window->findChild<QWidget *>(QStringLiteral("ReplicaZoom"));
        QVERIFY(zoom && !zoom->isVisible());
        e.window->findChild<QToolButton *>(QStringLiteral("ComZoom400"))->click();
        QCOMPARE(e.authoring->zoom(), 4);
        QVERIFY(zoom->isVisible());
        QCOMPARE(zoom->geometry(), e.window->preview()->geometry());

        const QImage replica = e.window->preview()->grab().toImage();
        const QImage shown = zoom->grab().toImage();
        for (const QPoint at : {QPoint(5, 5), QPoint(20, 90), QPoint(100, 100), QPoint(200, 40)}) {
            QCOMPARE(shown.pixelColor(at * 4 + QPoint(2, 2)), replica.pixelColor(at));
            QCOMPARE(shown.pixelColor(at * 4 + QPoint(3, 1)), replica.pixelColor(at));
        }
        QVERIFY(shown.pixelColor(QPoint(20, 90) * 4) != replica.pixelColor(QPoint(20, 90))); // the grid

        e.drag(QPoint(100, 150) * 4, {40, 8}, true, Qt::AltModifier, zoom);
        QCOMPARE(e.model().skinXY[0], qint16(28));
        QCOMPARE(e.model().skinXY[1], qint16(88));
        // The zoomed view shows the list where it went.
        QCOMPARE(e.control("Listhiniti")->pos(), QPoint(28, 88));

        // The wheel scrolls the enlargement; a drag there still lands right.
        QWheelEvent wheel(QPointF(50, 50), zoom->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(zoom, &wheel);
        const QPoint origin = static_cast<ReplicaZoom *>(zoom)->origin();
        QVERIFY(origin.y() > 0 && origin.x() == 0);
        const QImage scrolled = zoom->grab().toImage();
        const QImage under = e.window->preview()->grab().toImage();
        QCOMPARE(scrolled.pixelColor(QPoint(20, 10) * 4 + QPoint(2, 2)), under.pixelColor(QPoint(20, 10) + origin));
        e.drag((QPoint(40, 100) - origin) * 4, {-40, 0}, true, Qt::AltModifier, zoom);
        QCOMPARE(e.model().skinXY[0], qint16(18));

        // 200 %: no grid; 100 %: the replica itself again.
        e.authoring->setZoom(2);
        const QImage twice = zoom->grab().toImage();
        const QImage now = e.window->preview()->grab().toImage();
        QCOMPARE(twice.pixelColor(QPoint(20, 90) * 2), now.pixelColor(QPoint(20, 90)));
        e.authoring->setZoom(1);
        QVERIFY(!zoom->isVisible());
        QVERIFY(e.window->findChild<QToolButton *>(QStringLiteral("ComZoom100"))->isChecked());
    }

    void monthMovesWithYearAndUpDown()
    {
        Editor e;
        e.showArrangement(1, kContentsTab);
        const QPoint month = e.control("Labeltuki")->geometry().center();
        e.drag(month, {-40, 20});
        QCOMPARE(e.model().skinXY[12], qint16(250));
        QCOMPARE(e.model().skinXY[13], qint16(156));
        QCOMPARE(e.control("Labeltuki")->pos(), QPoint(250, 156));
        QCOMPARE(e.control("Labelnen")->pos(), QPoint(305, 156));
        QCOMPARE(e.control("UpDowntuki")->pos(), QPoint(305, 177));
        QCOMPARE(e.field(15)->text(), QStringLiteral("250"));
        QCOMPARE(e.field(14)->text(), QStringLiteral("156"));
    }

    void escapePutsItBack()
    {
        Editor e;
        e.showArrangement(2, kContentsTab);
        const QByteArray before = fileBytes(e.setIni);
        QWidget *open = e.control("ListToDomi");
        const QRect was = open->geometry();
        e.drag(was.center(), {50, 50}, false);
        QCOMPARE(open->pos(), was.topLeft() + QPoint(50, 50));
        QTest::keyClick(e.overlay(), Qt::Key_Escape);
        QCOMPARE(open->geometry(), was);
        QCOMPARE(e.field(0)->text(), QString::number(was.x()));
        mouse(e.overlay(), QEvent::MouseButtonRelease, was.center() + QPoint(50, 50), Qt::NoButton);
        QCOMPARE(fileBytes(e.setIni), before);
        QVERIFY(!e.authoring->history().canUndo());
    }

    void sizeAtTheCorner()
    {
        Editor e;
        e.showArrangement(3, kContentsTab);
        QWidget *alarms = e.control("ListAla");
        const QRect was = alarms->geometry();
        e.drag(was.bottomRight() - QPoint(1, 1), {-56, 10});
        QCOMPARE(alarms->geometry(), QRect(was.topLeft(), was.size() + QSize(-56, 10)));
        QCOMPARE(e.model().skinXY[26], qint16(was.width() - 56));
        QCOMPARE(e.field(2)->text(), QString::number(was.width() - 56));
    }

    void arrowKeys()
    {
        Editor e;
        e.showArrangement(5, kContentsTab);
        const QPoint about = e.control("LabAbo")->geometry().center();
        // A click selects without moving it.
        e.drag(about, {1, 0});
        QCOMPARE(e.authoring->selected(), std::optional(ReplicaItem::About));
        QVERIFY(!e.authoring->history().canUndo());
        QTest::keyClick(e.overlay(), Qt::Key_Right);
        QTest::keyClick(e.overlay(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(e.overlay(), Qt::Key_Left, Qt::ShiftModifier);
        // About is stored top first: slot 30 the top, 31 the left.
        QCOMPARE(e.model().skinXY[31], qint16(148 + 1 - 10));
        QCOMPARE(e.model().skinXY[30], qint16(150 + 10));
        QCOMPARE(e.field(0)->text(), QStringLiteral("139"));
        QCOMPARE(e.authoring->history().steps().size(), 3);
        SkinModel onDisk;
        QVERIFY(loadSkin(e.setIni, onDisk));
        QCOMPARE(onDisk.skinXY[31], qint16(139));
    }

    // Only the items of the shown arrangement move; the window buttons with
    // their pressed pictures, a panel button's pictures each alone.
    void whatMovesWhere()
    {
        Editor e;
        e.showArrangement(6, kContentsTab);
        QWidget *close = e.control("Pic(12)");
        e.drag(close->geometry().center(), {-100, 20});
        QCOMPARE(close->pos(), QPoint(326, 28));
        QCOMPARE(e.control("Pic(13)")->pos(), QPoint(326, 28));
        e.showArrangement(2, kButtonTab);
        QCOMPARE(e.window->preview()->children().last(), e.overlay());
        QWidget *normal = e.control("Pic(2)");
        QWidget *selected = e.control("Pic(3)");
        QVERIFY(selected->isVisible());
        // The selected picture lies over the normal one: that is what moves.
        e.drag(selected->geometry().center(), {0, 30});
        QCOMPARE(selected->pos(), QPoint(101, 75));
        QCOMPARE(normal->pos(), QPoint(101, 45));
        QCOMPARE(e.field(5)->text(), QStringLiteral("75"));
        e.drag(normal->geometry().center(), {5, 0});
        QCOMPARE(normal->pos(), QPoint(106, 45));
        // The schedule page's button does not move from the ToDo page.
        const QByteArray before = fileBytes(e.setIni);
        e.drag(e.control("Pic(0)")->geometry().center(), {20, 20});
        QCOMPARE(fileBytes(e.setIni), before);
        QVERIFY(!e.authoring->selected());
    }

    // Every kind of edit, undone and redone: set.ini as it was before and after.
    void undoAndRedo_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("typed field") << Edit([](Editor &e) {
            e.showArrangement(1, kContentsTab);
            e.field(4)->setFocus();
            e.field(4)->selectAll();
            QTest::keyClicks(e.field(4), QStringLiteral("120"));
        });
        QTest::newRow("drag") << Edit([](Editor &e) {
            e.showArrangement(1, kContentsTab);
            e.drag(e.control("Textmemo")->geometry().center(), {-30, -20});
        });
        QTest::newRow("size drag") << Edit([](Editor &e) {
            e.showArrangement(1, kContentsTab);
            e.drag(e.control("Textsukejyuru")->geometry().bottomRight(), {20, 5});
        });
        QTest::newRow("arrow key") << Edit([](Editor &e) {
            e.showArrangement(4, kContentsTab);
            e.drag(e.control("Labcon")->geometry().topLeft() + QPoint(2, 2), {0, 0});
            QTest::keyClick(e.overlay(), Qt::Key_Up, Qt::ShiftModifier);
        });
        QTest::newRow("panel button picture") << Edit([](Editor &e) {
            e.showArrangement(2, kButtonTab);
            e.pictures()->takePicture(ComS0, e.outsidePicture(QStringLiteral("新しい.bmp")));
            QVERIFY(QFile::exists(e.folder + QStringLiteral("新しい.bmp")));
        });
        QTest::newRow("background picture") << Edit([](Editor &e) {
            e.showArrangement(6, kButtonTab);
            e.pictures()->takePicture(ComS1, e.outsidePicture(QStringLiteral("back2.bmp"), 460, 330));
        });
        QTest::newRow("pressed picture") << Edit([](Editor &e) {
            e.showArrangement(6, kContentsTab);
            e.pictures()->takePicture(Command1_1, e.outsidePicture(QStringLiteral("x.bmp")));
        });
        QTest::newRow("text colour") << Edit([](Editor &e) { e.pictures()->takeColour(0, QColor(255, 0, 0)); });
        QTest::newRow("author typed") << Edit([](Editor &e) {
            e.showArrangement(6, kButtonTab);
            QLineEdit *author = e.window->sidePanel()->author();
            author->setFocus();
            author->selectAll();
            QTest::keyClicks(author, QStringLiteral("Me"));
        });
        QTest::newRow("tray icon reset") << Edit([](Editor &e) {
            e.showArrangement(6, kButtonTab);
            QTest::mouseDClick(e.window->sidePanel()->trayIcon(), Qt::LeftButton);
        });
    }
    void undoAndRedo()
    {
        QFETCH(Edit, edit);
        Editor e;
        const QByteArray before = fileBytes(e.setIni);
        const SkinModel modelBefore = e.model();
        auto *undoButton = e.window->findChild<QToolButton *>(QStringLiteral("ComUndo"));
        auto *redoButton = e.window->findChild<QToolButton *>(QStringLiteral("ComRedo"));
        QVERIFY(!undoButton->isEnabled());
        QVERIFY(!redoButton->isEnabled());
        const QStringList filesBefore = QDir(e.folder).entryList(QDir::Files);
        edit(e);
        QStringList copiedFiles = QDir(e.folder).entryList(QDir::Files);
        for (const QString &f : filesBefore)
            copiedFiles.removeAll(f);
        const QByteArray after = fileBytes(e.setIni);
        const SkinModel modelAfter = e.model();
        QVERIFY(after != before);
        QCOMPARE(e.authoring->history().steps().size(), 1);
        QVERIFY(undoButton->isEnabled());

        // Ctrl+Z from wherever the focus is (a field keeps it for the skin).
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : e.window.get(), Qt::Key_Z,
                        Qt::ControlModifier);
        QCOMPARE(fileBytes(e.setIni), before);
        QCOMPARE(e.model(), modelBefore);
        QVERIFY(!undoButton->isEnabled());
        // A picture taken in stays in the package; only its name goes back.
        for (const QString &copied : copiedFiles)
            QVERIFY2(QFile::exists(e.folder + copied), qPrintable(copied));
        QVERIFY(redoButton->isEnabled());

        QTest::mouseClick(redoButton, Qt::LeftButton);
        QCOMPARE(fileBytes(e.setIni), after);
        QCOMPARE(e.model(), modelAfter);

        QTest::mouseClick(undoButton, Qt::LeftButton);
        QTest::keyClick(e.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(fileBytes(e.setIni), after);
        QTest::keyClick(e.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(e.window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(fileBytes(e.setIni), after);
    }

    // "120" typed is one step; the replica and the field follow the undo.
    void typingUndoesInOneStep()
    {
        Editor e;
        e.showArrangement(1, kContentsTab);
        NumberField *x = e.field(0);
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("120"));
        QCOMPARE(e.model().skinXY[0], qint16(120));
        QCOMPARE(e.authoring->history().steps().size(), 1);
        QTest::keyClick(x, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.model().skinXY[0], qint16(18));
        QCOMPARE(x->text(), QStringLiteral("18"));
        QCOMPARE(e.control("Listhiniti")->x(), 18);
        QVERIFY(!e.authoring->history().canUndo());
        // Another field after it is a step of its own.
        QTest::keyClick(x, Qt::Key_Y, Qt::ControlModifier);
        e.field(1)->setFocus();
        QTest::keyClicks(e.field(1), QStringLiteral("5"));
        QCOMPARE(e.authoring->history().steps().size(), 2);
    }

    void openingAnotherSkinStartsAfresh()
    {
        Editor e;
        e.stage.copyFromStage(QStringLiteral("skin/Night"));
        e.showArrangement(1, kContentsTab);
        e.drag(e.control("Listhiniti")->geometry().center(), {10, 10});
        QVERIFY(e.authoring->history().canUndo());
        QVERIFY(e.window->openSkin(QStringLiteral("Night")));
        QVERIFY(!e.authoring->history().canUndo());
        QVERIFY(!e.authoring->undo());

        // A new skin made from it, as the new-skin dialog's OK makes it: its
        // author (the name) is part of making it, not an edit to take back.
        e.drag(e.control("Listhiniti")->geometry().center(), {10, 10});
        NewSkinRequest request = e.pictures()->newSkinBasis();
        request.name = QStringLiteral("新作");
        request.backgroundSource = e.outsidePicture(QStringLiteral("空.bmp"), 300, 200);
        const NewSkinResult created = createSkinPackage(request);
        QVERIFY(created.ok());
        e.pictures()->openNewSkin(created, request.name, request.backgroundSource);
        QCOMPARE(e.window->model().skinName(), QStringLiteral("新作\\"));
        QVERIFY(!e.authoring->history().canUndo());
        const QByteArray made = fileBytes(e.window->model().setIniPath());
        QTest::keyClick(e.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fileBytes(e.window->model().setIniPath()), made);
        QCOMPARE(e.model().skinS[Author], QStringLiteral("新作"));
        // The problems are the new package's: a smaller background now.
        QVERIFY(!e.authoring->problems().isEmpty());
    }

    // The check pane names the problems, leads to them and follows the edits.
    void checkPane()
    {
        Editor e([](const QString &folder) {
            QFile::remove(folder + QStringLiteral("tab_alarm_on.bmp"));
            QStringList lines = readLines(folder + QStringLiteral("set.ini")).value();
            lines[skinXYLine(8) - 1] = QStringLiteral(" 500 "); // the memo box off the background
            writeLines(folder + QStringLiteral("set.ini"), lines);
        });
        QListWidget *list = e.authoring->checkPane()->list();
        QVERIFY(e.authoring->checkPane()->isVisible());
        QCOMPARE(list->count(), 2);
        QVERIFY(list->item(0)->text().contains(QStringLiteral("メモが背景画像の外にあります")));
        QVERIFY(list->item(1)->text().contains(QStringLiteral("tab_alarm_on.bmp")));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(e.window->page(), 3);
        QCOMPARE(e.window->elementTab(), kButtonTab);
        QCOMPARE(e.authoring->selected(), std::optional(panelButtonItem(2, 1)));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(e.window->page(), 1);
        QCOMPARE(e.window->elementTab(), kContentsTab);
        QCOMPARE(e.authoring->selected(), std::optional(ReplicaItem::MemoBox));
        // Mended with the keys: after each edit the list is checked again.
        QTest::keyClick(e.overlay(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(list->count(), 2);
        e.field(8)->setFocus();
        e.field(8)->selectAll();
        QTest::keyClicks(e.field(8), QStringLiteral("284"));
        QCOMPARE(list->count(), 1);
        QFile::copy(e.stage.skinRoot() + QStringLiteral("Standard/tab_alarm.bmp"),
                    e.stage.skinRoot() + QStringLiteral("Standard/tab_alarm_on.bmp"));
        e.window->saveSkin();
        QTRY_COMPARE(list->item(0)->text(), QStringLiteral("このスキンに問題はありません。"));
        QVERIFY(!(list->item(0)->flags() & Qt::ItemIsEnabled));
        // And the undo brings the problem back.
        e.authoring->undo();
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().contains(QStringLiteral("メモ")));

        // In a low window the pane gives up rows before covering the skin.
        e.window->resize(1100, 480);
        QWidget *pane = e.authoring->checkPane();
        const QRect replica = e.window->preview()->geometry();
        QTRY_COMPARE(pane->geometry().bottom(), replica.bottom());
        QVERIFY(pane->height() < 150);
        QCOMPARE(pane->y(), replica.y() + 330 + 8);

        auto *toggle = e.window->findChild<QToolButton *>(QStringLiteral("ComCheck"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!e.authoring->checkPane()->isVisible());
    }

    // A size typed into the side panel: the selection outline is drawn anew
    // at once (read from what the window shows, not from a fresh paint).
    void outlineFollowsATypedSize()
    {
        Editor e;
        e.showArrangement(1, kContentsTab);
        QWidget *days = e.control("Listhiniti");
        e.authoring->select(ReplicaItem::DayList);
        QVERIFY(QTest::qWaitForWindowExposed(e.window.get()));
        QCoreApplication::processEvents();
        const QPoint rightEdge = days->geometry().topRight() + QPoint(1, days->height() / 2);
        e.field(2)->setFocus();
        e.field(2)->selectAll();
        QTest::keyClicks(e.field(2), QString::number(days->width() - 40));
        QCOMPARE(days->width(), 256 - 40);
        QCoreApplication::processEvents();
        const QImage shown = e.window->screen()->grabWindow(e.window->winId()).toImage();
        const QPoint origin = e.window->preview()->mapTo(e.window.get(), QPoint());
        const QColor ink = e.overlay()->palette().color(QPalette::Highlight);
        QCOMPARE(shown.pixelColor(origin + rightEdge - QPoint(40, 0)), ink);
        QVERIFY(shown.pixelColor(origin + rightEdge) != ink);
    }

    // A word where a number belongs is told as such, with its line, not only
    // as the zero that Kirimo then takes.
    void checkTellsALineThatIsNoNumber()
    {
        Editor e([](const QString &folder) {
            QStringList lines = readLines(folder + QStringLiteral("set.ini")).value();
            lines[skinXYLine(3) - 1] = QStringLiteral("abc"); // the day list's height
            writeLines(folder + QStringLiteral("set.ini"), lines);
        });
        QListWidget *list = e.authoring->checkPane()->list();
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        const QString joined = texts.join(QLatin1Char('\n'));
        QVERIFY2(joined.contains(QStringLiteral("%1 行目").arg(skinXYLine(3)))
                     && joined.contains(QStringLiteral("数字ではありません")),
                 qPrintable(joined));
    }
};

QTEST_MAIN(TestAuthoring)
#include "test_authoring.moc"
