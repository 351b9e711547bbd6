// Moving and sizing replica items: which controls go together, move against
// size, the 16-bit ends, the arrow steps, and where the side panel edits each
// line of set.ini.

#include "skin-editor/authoring/replicadrag.h"

#include <QtTest>

using namespace kirimo;
using namespace kirimo::tailora;

// QTest columns of these types need them known to the meta-type system. The macros stand at global
// scope, hence the full names.
Q_DECLARE_METATYPE(kirimo::tailora::ReplicaItem)
Q_DECLARE_METATYPE(kirimo::tailora::DragMode)
Q_DECLARE_METATYPE(kirimo::SkinElement)

namespace {
// Slot i starts at 100 + i, so an expected number can be worked out from slot and drag alone: slot
// 12 dragged by -20 is 112 - 20 = 92. It also shows at once when a value was written to the wrong
// slot.
SkinModel layoutModel()
{
    SkinModel m;
    for (int i = 0; i < kSkinXYSlots; ++i)
        m.skinXY[i] = qint16(100 + i);
    return m;
}
using Places = QList<QPair<SkinElement, QPoint>>;
} // namespace

// The drag is tested in layers: applyDrag() as a plain calculation from the model at the press,
// ReplicaDrag as the session around it, and snapDelta() as the correction made to the distance.
// The rest checks the tables that tie controls, items and set.ini lines together.
class TestReplicaDrag : public QObject
{
    Q_OBJECT

private slots:
    // A drag by (dx, dy): the slots it writes and where the item's controls land.
    void drag_data()
    {
        QTest::addColumn<ReplicaItem>("item");
        QTest::addColumn<DragMode>("mode");
        QTest::addColumn<QPoint>("delta");
        // Slots left out of this list must keep their starting value, since drag() compares the
        // whole array.
        QTest::addColumn<QList<int>>("written"); // slot, value, slot, value
        // Where controls must stand after the drag. An empty list leaves just the slots to check.
        QTest::addColumn<Places>("places");
        using E = SkinElement;
        QTest::newRow("day list by (+30, +12)") << ReplicaItem::DayList << DragMode::Move << QPoint(30, 12)
                                                << QList<int>{0, 130, 1, 113} << Places{{E::DayList, {130, 113}}};
        // One pair of slots carries three controls. The month number lands at (112 - 20, 113 + 5)
        // = (92, 118); the year follows 55 to its right, and the up/down 55 to the right and 21
        // below, with no slots of their own written.
        QTest::newRow("month label takes year and up/down")
            << ReplicaItem::Month << DragMode::Move << QPoint(-20, 5) << QList<int>{12, 92, 13, 118}
            << Places{{E::MonthNumber, {92, 118}}, {E::Year, {147, 118}}, {E::MonthUpDown, {147, 139}}};
        QTest::newRow("settings block, four controls")
            << ReplicaItem::Settings << DragMode::Move << QPoint(4, -8) << QList<int>{28, 132, 29, 121}
            << Places{{E::SettingsCaption, {132, 121}},
                      {E::SoundCombo, {132, 131}},
                      {E::SkinCombo, {132, 164}},
                      {E::Check0, {132, 197}}};
        // This pair holds y before x: slot 30 takes the 3 and becomes 133, slot 31 takes the 7 and
        // becomes 138. Treating it like the other pairs would swap the two directions.
        QTest::newRow("About block, stored top first")
            << ReplicaItem::About << DragMode::Move << QPoint(7, 3) << QList<int>{30, 133, 31, 138}
            << Places{{E::AboutIcon, {138, 133}}, {E::AboutText, {138, 133}}};
        // The clock is shown 33 to the right of its stored x: 114 + 1 = 115 goes into the slot,
        // and the control stands at 148. The drag must not add the 33 to the stored number.
        QTest::newRow("clock keeps its +33") << ReplicaItem::Clock << DragMode::Move << QPoint(1, 1)
                                             << QList<int>{14, 115, 15, 116} << Places{{E::Clock, {148, 116}}};
        // The two pictures of a panel button have separate pairs. Moving the one in slots 46 and
        // 47 leaves the other at (144, 145).
        QTest::newRow("selected picture alone")
            << panelButtonItem(2, 1) << DragMode::Move << QPoint(10, 0) << QList<int>{46, 156, 47, 147}
            << Places{{panelButtonElement(2, 1), {156, 147}}, {panelButtonElement(2, 0), {144, 145}}};
        QTest::newRow("close button") << ReplicaItem::Close << DragMode::Move << QPoint(-1, 0)
                                      << QList<int>{34, 133, 35, 135} << Places{{E::Close, {133, 135}}};
        // Sizing writes the second pair alone: 110 + 25 = 135 and 111 - 4 = 107, while the
        // position stays at (108, 109).
        QTest::newRow("size of the memo box")
            << ReplicaItem::MemoBox << DragMode::Size << QPoint(25, -4) << QList<int>{8, 108, 9, 109, 10, 135, 11, 107}
            << Places{{E::MemoBox, {108, 109}}};
        // 126 - 500 would be -374 and is held at 0; 127 - 126 = 1 is still allowed. The two
        // directions are limited separately.
        QTest::newRow("size stops at 0") << ReplicaItem::AlarmList << DragMode::Size << QPoint(-500, -126)
                                         << QList<int>{26, 0, 27, 1} << Places{};
        QTest::newRow("size of an item without one moves it")
            << ReplicaItem::Clock << DragMode::Size << QPoint(2, 2) << QList<int>{14, 116, 15, 117} << Places{};
        // Positions may be negative but must fit a qint16. 116 + 40000 = 40116 is held at 32767
        // and 117 - 40000 = -39883 at -32768, where a plain cast would wrap to the other side.
        QTest::newRow("right end of 16 bits") << ReplicaItem::OpenToDo << DragMode::Move << QPoint(40000, -40000)
                                              << QList<int>{16, 32767, 17, -32768} << Places{};
    }
    void drag()
    {
        QFETCH(ReplicaItem, item);
        QFETCH(DragMode, mode);
        QFETCH(QPoint, delta);
        QFETCH(QList<int>, written);
        QFETCH(Places, places);
        const SkinModel atPress = layoutModel();
        SkinModel m = atPress;
        applyDrag(m, atPress, item, mode, delta);
        SkinModel expected = atPress;
        for (int i = 0; i < written.size(); i += 2)
            expected.skinXY[written[i]] = qint16(written[i + 1]);
        QCOMPARE(m.skinXY, expected.skinXY);
        // Comparing with an optional also fails for a control that has no position at all.
        for (const auto &[element, at] : places)
            QCOMPARE(skinPosition(m, element, OffsetRule::PlainNumber), std::optional(at));
        // The drag starts from the press, not from the last pointer step.
        SkinModel again = m;
        // The distance is added to atPress, so a second call gives the same model: the day list
        // stays at 130 and does not go on to 160.
        applyDrag(again, atPress, item, mode, delta);
        QCOMPARE(again, m);
    }

    // Press, pointer steps, then drop or Esc.
    void session()
    {
        const SkinModel start = layoutModel();
        SkinModel m = start;
        ReplicaDrag drag;
        // With no drag begun there is nothing to move, and moveTo() has to say so.
        QVERIFY(!drag.moveTo(m, {5, 5}));

        // A click with a jitter below the threshold changes nothing.
        drag.begin(m, ReplicaItem::DayList, DragMode::Move, {50, 50}, 4);
        // One pixel each way is below the threshold of 4, so the press still counts as a click, as
        // it does for the drop two pixels away.
        QVERIFY(!drag.moveTo(m, {51, 51}));
        QVERIFY(!drag.finish(m, {52, 50}));
        QCOMPARE(m, start);

        // Past it, the whole way from the press counts; each step is live.
        drag.begin(m, ReplicaItem::DayList, DragMode::Move, {50, 50}, 4);
        QVERIFY(drag.moveTo(m, {55, 50}));
        QCOMPARE(m.skinXY[0], qint16(105));
        // (80, 62) is (30, 12) from the press, giving 100 + 30 = 130. Adding that to the 105 of
        // the step before would give 135.
        QVERIFY(drag.moveTo(m, {80, 62}));
        // The return value tells whether the model changed, so the same point twice gives false.
        QVERIFY(!drag.moveTo(m, {80, 62}));
        // True although the last moveTo() had already put the item here: finish() compares with
        // the press, not with the last step.
        QVERIFY(drag.finish(m, {80, 62}));
        QVERIFY(!drag.active());
        QCOMPARE(m.skinXY[0], qint16(130));
        QCOMPARE(m.skinXY[1], qint16(113));

        // Esc puts it back where the press found it.
        const SkinModel dropped = m;
        // The press now starts from the dropped model, so Esc must bring back 130 and 113, not the
        // first layout.
        drag.begin(m, ReplicaItem::DayList, DragMode::Size, {0, 0});
        drag.moveTo(m, {-20, 9});
        QVERIFY(!(m == dropped));
        drag.cancel(m);
        QCOMPARE(m, dropped);
        QVERIFY(!drag.active());

        // Back to the press point before the drop: nothing to record.
        drag.begin(m, ReplicaItem::Month, DragMode::Move, {10, 10});
        drag.moveTo(m, {40, 40});
        // The item had moved by (30, 30), so finish() has to apply the way back before it reports
        // no change. Being near the press again does not turn the drag into a click that leaves
        // the last step standing.
        QVERIFY(!drag.finish(m, {10, 10}));
        QCOMPARE(m, dropped);
    }

    // Snapping: an item at (100, 100) sized 40 x 20, on a 300 x 200
    // background beside another item at (150, 60) sized 30 x 30.
    void snap_data()
    {
        QTest::addColumn<DragMode>("mode");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QPoint>("snapped");
        // -1 can mean none because no line in this setup lies there; 0 cannot, being the left and
        // top edge of the background.
        QTest::addColumn<int>("guideX"); // -1: none
        QTest::addColumn<int>("guideY");
        // clang-format off
        QTest::newRow("free")                   << DragMode::Move << QPoint(20, 20)   << 3 << QPoint(20, 20)   << -1  << -1;
        // The left edge comes to 100 - 98 = 2, within 3 of the line at 0, so the distance grows to
        // -100.
        QTest::newRow("left to background")     << DragMode::Move << QPoint(-98, 20)  << 3 << QPoint(-100, 20) << 0   << -1;
        // Edges count as position plus size: 100 + 40 + 158 = 298 snaps to 300. QRect::right()
        // would be one less.
        QTest::newRow("right to background")    << DragMode::Move << QPoint(158, 20)  << 3 << QPoint(160, 20)  << 300 << -1;
        QTest::newRow("bottom to background")   << DragMode::Move << QPoint(20, 82)   << 3 << QPoint(20, 80)   << -1  << 200;
        QTest::newRow("just out of reach")      << DragMode::Move << QPoint(-96, 20)  << 3 << QPoint(-96, 20)  << -1  << -1;
        // The right edge at 151 goes to the other item's left edge at 150, so the two end up side
        // by side with no gap.
        QTest::newRow("touching the other")     << DragMode::Move << QPoint(11, 20)   << 3 << QPoint(10, 20)   << 150 << -1;
        QTest::newRow("left with its left")     << DragMode::Move << QPoint(48, 20)   << 3 << QPoint(50, 20)   << 150 << -1;
        QTest::newRow("top with its bottom")    << DragMode::Move << QPoint(20, -9)   << 3 << QPoint(20, -10)  << -1  << 90;
        QTest::newRow("both ways at once")      << DragMode::Move << QPoint(-99, 79)  << 3 << QPoint(-100, 80) << 0   << 200;
        // The left edge at 144 is 6 from the line at 150 and the right edge at 184 is 4 from the
        // one at 180. The nearer one wins, so the distance drops from 44 to 40.
        QTest::newRow("nearest of two lines")   << DragMode::Move << QPoint(44, 20)   << 6 << QPoint(40, 20)   << 180 << -1;
        QTest::newRow("size to the other")      << DragMode::Size << QPoint(9, 2)     << 3 << QPoint(10, 2)    << 150 << -1;
        // Sizing moves the right and bottom edges only. A left edge that followed would be at 1
        // and snap to 0, but x stays free; the bottom at 120 - 29 = 91 snaps to 90.
        QTest::newRow("size moves no left")     << DragMode::Size << QPoint(-99, -29) << 3 << QPoint(-99, -30) << -1  << 90;
        QTest::newRow("zoomed in, less reach")  << DragMode::Move << QPoint(-97, 20)  << 2 << QPoint(-97, 20)  << -1  << -1;
        // clang-format on
    }
    void snap()
    {
        QFETCH(DragMode, mode);
        QFETCH(QPoint, delta);
        QFETCH(int, tolerance);
        QFETCH(QPoint, snapped);
        QFETCH(int, guideX);
        QFETCH(int, guideY);
        const SnapLines lines = snapLines(QSize(300, 200), {QRect(150, 60, 30, 30)});
        const Snapped s = snapDelta(QRect(100, 100, 40, 20), mode, delta, lines, tolerance);
        QCOMPARE(s.delta, snapped);
        QCOMPARE(s.x.value_or(-1), guideX);
        QCOMPARE(s.y.value_or(-1), guideY);
    }

    // A drag snaps through the model and shows its guide; Alt lets it go.
    void snappingDrag()
    {
        SkinModel m = layoutModel(); // the day list at (100, 101)
        ReplicaDrag drag;
        drag.begin(m, ReplicaItem::DayList, DragMode::Move, {0, 0});
        // Set after begin(), so it belongs to the drag in progress. The rectangle is the day list
        // at the press, with its size from slots 2 and 3.
        drag.setSnap(QRect(100, 101, 102, 103), snapLines(QSize(300, 250), {}), snapTolerance(1));
        // The left edge at 100 - 97 = 3 is within the tolerance of 6 and goes to 0. The bottom
        // edge at 101 + 103 + 30 = 234 is 16 from the line at 250, so y stays at 131 and has no
        // guide.
        QVERIFY(drag.moveTo(m, {-97, 30}));
        QCOMPARE(m.skinXY[0], qint16(0));
        QCOMPARE(m.skinXY[1], qint16(131));
        QCOMPARE(drag.guideX(), std::optional<int>(0));
        QVERIFY(!drag.guideY());
        // The same point without snapping still counts as a change, since x goes from 0 to 3, and
        // the guide has to go with it.
        QVERIFY(drag.moveTo(m, {-97, 30}, false));
        QCOMPARE(m.skinXY[0], qint16(3));
        QVERIFY(!drag.guideX());
        // The drop snaps as well: the left edge at 2 ends at 0. The guide must not outlive the
        // drag.
        QVERIFY(drag.finish(m, {-98, 30}));
        QCOMPARE(m.skinXY[0], qint16(0));
        QVERIFY(!drag.guideX());
        QCOMPARE(snapTolerance(1), 6);
        // The reach shrinks as the scale grows: 6 at scale 1, 2 at scale 4.
        QCOMPARE(snapTolerance(4), 2);
    }

    void grip_data()
    {
        QTest::addColumn<ReplicaItem>("item");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<DragMode>("mode");
        const QRect list(10, 20, 100, 50); // right 109, bottom 69
        QTest::newRow("middle") << ReplicaItem::DayList << list << QPoint(50, 40) << DragMode::Move;
        QTest::newRow("lower-right pixel") << ReplicaItem::DayList << list << QPoint(109, 69) << DragMode::Size;
        // The grip takes the last 6 pixels each way, 104 to 109 across and 64 to 69 down.
        QTest::newRow("edge of the grip") << ReplicaItem::DayList << list << QPoint(104, 64) << DragMode::Size;
        // x is one pixel short while y is inside; both have to be in the grip for the drag to
        // size.
        QTest::newRow("just outside the grip") << ReplicaItem::DayList << list << QPoint(103, 69) << DragMode::Move;
        QTest::newRow("upper-right corner") << ReplicaItem::DayList << list << QPoint(109, 20) << DragMode::Move;
        QTest::newRow("item without a size") << ReplicaItem::Clock << list << QPoint(109, 69) << DragMode::Move;
        // A grip of 6 pixels would cover this 4 x 4 box and leave nowhere to move it by, so the
        // grip has to shrink with the item.
        QTest::newRow("tiny list: half of it moves")
            << ReplicaItem::EntryBox << QRect(0, 0, 4, 4) << QPoint(1, 1) << DragMode::Move;
        QTest::newRow("tiny list: corner sizes")
            << ReplicaItem::EntryBox << QRect(0, 0, 4, 4) << QPoint(3, 3) << DragMode::Size;
    }
    void grip()
    {
        QFETCH(ReplicaItem, item);
        QFETCH(QRect, rect);
        QFETCH(QPoint, at);
        QFETCH(DragMode, mode);
        QCOMPARE(dragModeAt(item, rect, at), mode);
    }

    void arrows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("step");
        QTest::newRow("left") << int(Qt::Key_Left) << false << QPoint(-1, 0);
        QTest::newRow("right, Shift") << int(Qt::Key_Right) << true << QPoint(10, 0);
        QTest::newRow("up, Shift") << int(Qt::Key_Up) << true << QPoint(0, -10);
        QTest::newRow("down") << int(Qt::Key_Down) << false << QPoint(0, 1);
        // A key that is no arrow gives no step, and Shift must not turn it into one.
        QTest::newRow("other key") << int(Qt::Key_A) << true << QPoint(0, 0);
    }
    void arrows()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QPoint, step);
        QCOMPARE(arrowStep(key, shift), step);
    }

    // Every replica control belongs to one item, and each item's controls
    // are those its layout pair places.
    void itemsCoverTheLayout()
    {
        QList<SkinElement> seen;
        for (const ReplicaItemInfo &info : replicaItems()) {
            for (SkinElement e : info.elements) {
                // An item is dragged by writing one pair, so a control listed under an item with
                // another pair would stay behind.
                QCOMPARE(skinPlace(e).pair, info.pair);
                QVERIFY(!seen.contains(e));
                seen.append(e);
            }
            for (const char *name : info.replicaNames)
                QCOMPARE(replicaItemNamed(QLatin1String(name)), std::optional(info.item));
        }
        // Kirimo's two check boxes that never show have no replica.
        QCOMPARE(seen.size(), kSkinElements - 2);
        // A name that belongs to no item gives an empty result and not some default item.
        QVERIFY(!replicaItemNamed(QStringLiteral("TextXY(0)")));
    }

    void linePlaces_data()
    {
        // clang-format off
        QTest::addColumn<int>("line");
        // QTest reads these plain literals as UTF-8, so the source must stay in that encoding.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        QTest::newRow("day list x") << skinXYLine(0) << "スケジュール › 内容 › 日にち" << "位置Ｘ";
        QTest::newRow("memo height") << skinXYLine(11) << "スケジュール › 内容 › メモ" << "大きさ Ｙ";
        // The order of the About pair shows here too: slot 30 leads to the Ｙ field and slot 31 to
        // the Ｘ field, while for the minimise button the odd slot 33 is Ｙ.
        QTest::newRow("About top") << skinXYLine(30) << "バージョン › 内容 › バージョン" << "位置Ｙ";
        QTest::newRow("About left") << skinXYLine(31) << "バージョン › 内容 › バージョン" << "位置Ｘ";
        QTest::newRow("minimise y") << skinXYLine(33) << "その他 › 内容 › 最小化ボタン" << "位置Ｙ";
        QTest::newRow("alarm selected x") << skinXYLine(46) << "アラーム › ボタン › ボタン押" << "位置Ｘ";
        QTest::newRow("background") << kBackPictureLine << "その他 › ボタン › 背景画象" << "";
        QTest::newRow("close pressed") << skinSLine(ClosePressedPicture) << "その他 › 内容 › 終了ボタン" << "終了押";
        QTest::newRow("About normal picture") << skinSLine(12) << "バージョン › ボタン › ボタン" << "";
        QTest::newRow("background colour") << skinSLine(BackgroundColour) << "その他 › ボタン › 文字色　　背景色" << "背景色";
        QTest::newRow("author") << skinSLine(Author) << "その他 › ボタン › 作者名" << "";
        // clang-format on
    }
    void linePlaces()
    {
        QFETCH(int, line);
        QFETCH(QString, title);
        QFETCH(QString, field);
        const LinePlace p = linePlace(line);
        // Joining page, tab and caption into one title checks the three parts in a single
        // comparison.
        QCOMPARE(placeTitle(p.page, p.tab, p.caption), title);
        QCOMPARE(p.field, field);
    }
};

// Runs without an application object, as the tests work on plain values and need no event loop or
// window.
QTEST_APPLESS_MAIN(TestReplicaDrag)
#include "test_replicadrag.moc"
