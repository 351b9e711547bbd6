// Undo and redo over the model: every kind of edit, taken back and done
// again, leaves set.ini byte for byte as it was before and after.

#include "skin-editor/authoring/edithistory.h"
#include "skin-editor/authoring/replicadrag.h"
#include "tests/support/filebytes.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace kirimo;
using kirimo::test::fileBytes;
using namespace kirimo::tailora;

namespace {

// The numbers count up from 10, so a starting value gives away its slot: slot 26 starts at 36, the
// old value that typingIsOneStep expects. The picture names are filled in and differ too, so
// clearing or swapping one shows as a change. Tests call this again to get a fresh model to
// compare with, so it must give the same result on each call.
SkinModel startModel()
{
    SkinModel m;
    m.backPicture = QStringLiteral("back.bmp");
    for (int i = 0; i < kSkinXYSlots; ++i)
        m.skinXY[i] = qint16(10 + i);
    for (int s = 0; s <= TrayIconPicture; ++s)
        m.skinS[s] = QStringLiteral("p%1.bmp").arg(s);
    m.skinS[TextColour] = QString::number(kSystemButtonText);
    m.skinS[BackgroundColour] = QString::number(kSystemButtonFace);
    // A name outside ASCII, so the byte comparisons also cover how such text is written and
    // restored.
    m.skinS[Author] = QStringLiteral("作者");
    return m;
}

// The editor as far as the history sees it: a model, its set.ini, and the
// save that ends every edit and every undo or redo.
struct Editor {
    // The order of these members matters: path needs dir, and history is built on model.
    // Destruction runs the other way, so history goes before the model it works on.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("set.ini"));
    SkinModel model = startModel();
    EditHistory history{model};
    Editor()
    {
        // The file has to exist before a test reads its first bytes. Later writes come from edit()
        // and from the applied signal.
        saveSkin(path, model);
        history.reset();
        // undo() and redo() change the model and then emit applied, so their save happens here,
        // while edit() saves by itself. The lambda captures this, so an Editor has to stay where
        // it was built.
        QObject::connect(&history, &EditHistory::applied, [this] { saveSkin(path, model); });
    }
    void edit(const std::function<void(SkinModel &)> &change, int mergeKey = -1)
    {
        // record() is not told what changed and has to find it in the model, so the change must
        // come first. With -1 the edit is a step of its own; edits in a row with the same key can
        // become one step.
        change(model);
        history.record(mergeKey);
        saveSkin(path, model);
    }
    QByteArray bytes() const { return fileBytes(path); }
};

using Change = std::function<void(SkinModel &)>;

} // namespace

// Lets a QTest column hold a Change. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Change)

class TestEditHistory : public QObject
{
    Q_OBJECT

private slots:
    void everyKindUndoesAndRedoes_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("field") << Change([](SkinModel &m) { m.skinXY[0] = 120; }) << QList<int>{2};
        QTest::newRow("drag of the day list") << Change([](SkinModel &m) {
            // The copy stands for the model at the press, so the start position stays fixed while
            // m is written.
            applyDrag(m, SkinModel(m), ReplicaItem::DayList, DragMode::Move, {30, 12});
        }) << QList<int>{2, 3};
        QTest::newRow("size drag") << Change([](SkinModel &m) {
            applyDrag(m, SkinModel(m), ReplicaItem::MemoBox, DragMode::Size, {-5, 40});
        }) << QList<int>{12, 13};
        QTest::newRow("arrow key") << Change([](SkinModel &m) {
            applyDrag(m, SkinModel(m), ReplicaItem::About, DragMode::Move, arrowStep(Qt::Key_Down, true));
        }) << QList<int>{32};
        QTest::newRow("panel button picture")
            << Change([](SkinModel &m) { m.skinS[6] = QStringLiteral("新しい.bmp"); }) << QList<int>{skinSLine(6)};
        QTest::newRow("background picture")
            << Change([](SkinModel &m) { m.backPicture = QStringLiteral("b2.jpg"); }) << QList<int>{1};
        QTest::newRow("pressed picture") << Change([](SkinModel &m) {
            m.skinS[ClosePressedPicture] = QStringLiteral("x.gif");
        }) << QList<int>{skinSLine(ClosePressedPicture)};
        QTest::newRow("text colour") << Change([](SkinModel &m) { m.skinS[TextColour] = QStringLiteral("255"); })
                                     << QList<int>{skinSLine(TextColour)};
        QTest::newRow("author") << Change([](SkinModel &m) { m.skinS[Author] = QStringLiteral("別の人"); })
                                << QList<int>{skinSLine(Author)};
        QTest::newRow("tray icon reset") << Change([](SkinModel &m) { m.skinS[TrayIconPicture].clear(); })
                                         << QList<int>{skinSLine(TrayIconPicture)};
        // The lowest value a qint16 holds must come back unchanged from the text form the history
        // keeps.
        QTest::newRow("lowest number") << Change([](SkinModel &m) { m.skinXY[55] = -32768; }) << QList<int>{57};
    }
    void everyKindUndoesAndRedoes()
    {
        QFETCH(Change, change);
        QFETCH(QList<int>, lines);
        Editor e;
        const QByteArray before = e.bytes();
        QSignalSpy applied(&e.history, &EditHistory::applied);
        e.edit(change);
        const QByteArray after = e.bytes();
        // Without this, a change that did nothing would let the byte comparison after undo() pass
        // without proving anything.
        QVERIFY(after != before);
        QCOMPARE(e.history.steps().size(), 1);

        QVERIFY(e.history.undo());
        QCOMPARE(e.bytes(), before);
        QCOMPARE(e.model, startModel());
        QVERIFY(!e.history.canUndo());
        QVERIFY(e.history.canRedo());
        // takeFirst() also removes the emission, so the same check after redo() reads the one that
        // redo() sent.
        QCOMPARE(applied.takeFirst().at(0).value<QList<int>>(), lines);

        QVERIFY(e.history.redo());
        QCOMPARE(e.bytes(), after);
        QVERIFY(e.history.canUndo());
        QVERIFY(!e.history.canRedo());
        QCOMPARE(applied.takeFirst().at(0).value<QList<int>>(), lines);
    }

    // Typing 1, 2, 0 into one field writes 1, 12, 120 and undoes in one step.
    void typingIsOneStep()
    {
        Editor e;
        const QByteArray before = e.bytes();
        const int key = skinXYLine(26);
        for (int v : {1, 12, 120})
            e.edit([v](SkinModel &m) { m.skinXY[26] = qint16(v); }, key);
        QCOMPARE(e.history.steps().size(), 1);
        // The merged step keeps the oldest and the newest value: slot 26 began at 10 + 26 = 36,
        // and 1 and 12 leave no trace. The line number serves both as merge key and as the slot's
        // name in the change.
        QCOMPARE(e.history.steps().first().changes,
                 (QList<SlotChange>{{key, QStringLiteral("36"), QStringLiteral("120")}}));
        QVERIFY(e.history.undo());
        QCOMPARE(e.bytes(), before);
        QVERIFY(!e.history.canUndo());
    }

    void stepBoundaries_data()
    {
        // Each edit: slot of skinXY, value, merge key (-1: none); "close"
        // between two edits is a focus change.
        QTest::addColumn<QList<QList<int>>>("edits");
        QTest::addColumn<int>("steps");
        const int f0 = skinXYLine(0), f1 = skinXYLine(1);
        QTest::newRow("one field") << QList<QList<int>>{{0, 1, f0}, {0, 12, f0}} << 1;
        QTest::newRow("two fields") << QList<QList<int>>{{0, 1, f0}, {1, 2, f1}, {1, 25, f1}} << 2;
        // Merging looks at the last step alone. Slot 0 goes 10 to 1, slot 1 goes 11 to 2, and slot
        // 0 going 1 to 5 is then a third step, although its key was used before.
        QTest::newRow("back to the first field") << QList<QList<int>>{{0, 1, f0}, {1, 2, f1}, {0, 5, f0}} << 3;
        QTest::newRow("focus left between") << QList<QList<int>>{{0, 1, f0}, {-1}, {0, 12, f0}} << 2;
        QTest::newRow("arrow keys each a step") << QList<QList<int>>{{0, 11, -1}, {0, 12, -1}, {0, 13, -1}} << 3;
        // 10 to 1 and back to 10 leaves the merged step with no change, so it must vanish and not
        // stay as an undo that does nothing.
        QTest::newRow("typed back to what it was") << QList<QList<int>>{{0, 1, f0}, {0, 10, f0}} << 0;
        QTest::newRow("same value again") << QList<QList<int>>{{0, 10, -1}} << 0;
        // Another slot changed while the field still has the focus (a colour
        // box takes no focus): not part of the typing.
        QTest::newRow("other slot, same key") << QList<QList<int>>{{0, 1, f0}, {5, 7, f0}, {0, 12, f0}} << 3;
    }
    void stepBoundaries()
    {
        QFETCH(QList<QList<int>>, edits);
        QFETCH(int, steps);
        Editor e;
        for (const QList<int> &edit : edits) {
            // A row of one number stands for the focus change; the number itself is not read.
            if (edit.size() == 1) {
                e.history.closeStep();
                continue;
            }
            e.edit([&](SkinModel &m) { m.skinXY[edit[0]] = qint16(edit[1]); }, edit[2]);
        }
        QCOMPARE(e.history.steps().size(), steps);
        // Ends because undo() returns false once nothing is left. Rows that expect 0 steps never
        // undo, so their edits must already have left the model as it started.
        while (e.history.undo()) {
        }
        QCOMPARE(e.model, startModel());
    }

    void newEditDropsRedo()
    {
        Editor e;
        e.edit([](SkinModel &m) { m.skinXY[0] = 1; });
        QVERIFY(e.history.undo());
        QVERIFY(e.history.canRedo());
        // Another slot than the one undone, so redo is dropped even when the two edits do not
        // overlap.
        e.edit([](SkinModel &m) { m.skinXY[1] = 2; });
        QVERIFY(!e.history.canRedo());
        QVERIFY(!e.history.redo());
    }

    // An edit that reached the model but not yet the history is what undo takes back.
    void undoTakesBackAnUnrecordedEdit()
    {
        Editor e;
        e.edit([](SkinModel &m) { m.skinXY[0] = 1; });
        // Written straight into the model, without record(), so undo() has to notice the
        // difference itself. It takes back this edit alone; the recorded step for slot 0 stays.
        e.model.skinS[Author] = QStringLiteral("x");
        QVERIFY(e.history.undo());
        QCOMPARE(e.model.skinS[Author], startModel().skinS[Author]);
        QCOMPARE(e.model.skinXY[0], qint16(1));
    }

    // Opening or creating another skin starts a new history.
    void resetStartsAfresh()
    {
        Editor e;
        e.edit([](SkinModel &m) { m.skinXY[0] = 1; });
        QSignalSpy state(&e.history, &EditHistory::stateChanged);
        // Not recorded either: if reset() did not accept the model as it finds it, undo() would
        // take this back as an unrecorded edit.
        e.model.backPicture = QStringLiteral("other.bmp"); // another skin loaded
        e.history.reset();
        QCOMPARE(state.size(), 1);
        QVERIFY(!e.history.canUndo());
        QVERIFY(!e.history.undo());
        QCOMPARE(e.model.backPicture, QStringLiteral("other.bmp"));
    }
};

QTEST_GUILESS_MAIN(TestEditHistory)
#include "test_edithistory.moc"
