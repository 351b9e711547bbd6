// The skin check on a copy of an installed skin with faults put in one by
// one, a package with four faults at once, and the installed skins themselves.

#include "shared/textfile.h"
#include "skin-editor/authoring/edithistory.h"
#include "skin-editor/authoring/skincheck.h"
#include "tests/support/stagedfolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <functional>

using namespace kirimo;
using namespace kirimo::tailora;
using kirimo::test::StagedFolder;

namespace {

// A copy of the Standard skin whose set.ini and pictures a case may change.
struct Package {
    // Owns the copied folder, so every path built from it holds only as long as the Package lives.
    StagedFolder stage;
    QString folder;
    QStringList lines;

    // An unreadable set.ini leaves `lines` empty instead of failing here; oneFault() tests for
    // that before it lets a fault index into the list.
    Package()
    {
        stage.copyFromStage(QStringLiteral("skin/Standard"));
        folder = stage.skinRoot() + QStringLiteral("Standard/");
        lines = readLines(folder + QStringLiteral("set.ini")).value_or(QStringList());
    }
    // Takes line numbers counted from 1, as the problems report them, and does not test the range:
    // the line must exist in `lines`.
    void setLine(int line, const QString &text) { lines[line - 1] = text; }
    void setXY(int slot, int value) { setLine(skinXYLine(slot), formatSkinNumber(qint16(value))); }
    // Replaces the file on disk at once, unlike setLine(), which waits for check(). If the file
    // can't be opened nothing is written, and the case then fails on its expected problems.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(folder + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // Takes the package through the disk: writes the lines, loads them into a fresh model and
    // checks that. Slots that can't be read therefore stay 0, and only the report tells such a 0
    // from one that was written. The two optional outputs let a case go on checking the same model
    // and report after editing it.
    QList<SkinProblem> check(SkinModel *modelOut = nullptr, SkinReadReport *reportOut = nullptr) const
    {
        writeLines(folder + QStringLiteral("set.ini"), lines);
        SkinModel model;
        SkinReadReport report;
        loadSkin(folder + QStringLiteral("set.ini"), model, &report);
        if (modelOut)
            *modelOut = model;
        if (reportOut)
            *reportOut = report;
        return checkSkin(model, folder, report);
    }
};

using Fault = std::function<void(Package &)>;

// What one reported problem must look like. `item` is empty when the fault belongs to no element
// of the replica, such as the notice picture or a colour. `line` is 0 when the fault lies in the
// resulting position or size and not in one line of the file.
struct Expected {
    SkinProblem::Kind kind;
    int page, tab;
    std::optional<ReplicaItem> item;
    int line;
    QString textPart; // found in the problem's text
};

// One problem to a line, with the kind as its enum number, so that a failed comparison shows the
// whole result and not just the entry that differed.
QString describe(const QList<SkinProblem> &problems)
{
    QStringList s;
    for (const SkinProblem &p : problems)
        s.append(
            QStringLiteral("[%1 p%2 t%3 line %4] %5").arg(int(p.kind)).arg(p.page).arg(p.tab).arg(p.line).arg(p.text));
    return s.join(QLatin1Char('\n'));
}

// Compares entry by entry, so the order of the problems counts as well as their content. A failing
// QVERIFY2 returns from this helper only and not from the test that called it, which is why both
// callers have it as their last statement.
void compareProblems(const QList<SkinProblem> &got, const QList<Expected> &expected)
{
    const QString all = describe(got);
    // Comes before the loop because expected[i] is read for each index of `got`; a shorter
    // expected list would be overrun.
    QVERIFY2(got.size() == expected.size(), qPrintable(all));
    for (int i = 0; i < got.size(); ++i) {
        const SkinProblem &p = got[i];
        const Expected &e = expected[i];
        QVERIFY2(p.kind == e.kind && p.page == e.page && p.tab == e.tab && p.item == e.item && p.line == e.line,
                 qPrintable(all));
        QVERIFY2(p.text.contains(e.textPart), qPrintable(all));
    }
}

// A valid 8 × 8 PNG made in memory. Written under a .bmp name it gives a file whose content and
// ending disagree.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return b;
}

} // namespace

// QFETCH and addColumn carry their values in a QVariant, which needs both types declared as
// metatypes. The macro has to stand at global scope, outside the unnamed namespace that holds the
// types.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(QList<Expected>)

class TestSkinCheck : public QObject
{
    Q_OBJECT

    using K = SkinProblem::Kind;

private slots:
    void installedSkinsHaveNoProblems_data()
    {
        // clang-format off
        QTest::addColumn<QString>("skin");
        QTest::newRow("Standard") << "Standard";
        QTest::newRow("Night") << "Night";
        // clang-format on
    }
    // Reads the staged skins where they are, without a Package, because nothing in them is
    // changed.
    void installedSkinsHaveNoProblems()
    {
        QFETCH(QString, skin);
        const QString folder = StagedFolder::stageDir() + QStringLiteral("/skin/") + skin + QLatin1Char('/');
        SkinModel model;
        SkinReadReport report;
        // Checked first, since a skin that failed to load would otherwise be judged by the values
        // of an empty model.
        QVERIFY(loadSkin(folder + QStringLiteral("set.ini"), model, &report));
        const QList<SkinProblem> problems = checkSkin(model, folder, report);
        QVERIFY2(problems.isEmpty(), qPrintable(describe(problems)));
    }

    // Four faults in one package: one missing picture, one element outside the
    // background, two overlapping panel buttons and one bad number line.
    void fourFaults()
    {
        // The faults go in in a different order from the one expected back: the result lists both
        // page 1 problems before those of page 2, and the unread number ahead of the position.
        Package pkg;
        QVERIFY(QFile::remove(pkg.folder + QStringLiteral("tab_todo_on.bmp")));
        // Slot 8 is the memo's x. 500 lies beyond 460, so no part of the box is left inside and
        // the kind is Outside, not PartlyOutside.
        pkg.setXY(8, 500);                                  // memo box right of the 460-pixel background
        // Panel button slots run four to a page from 36: normal x and y, then selected x and y.
        // Slot 40 is thus the normal x of page 2's button.
        pkg.setXY(40, 20);                                  // ToDo button onto the schedule button (14, 45)
        // The unread clock x stays 0, which is still inside the background, so the clock gives
        // this one problem and no second one for its place.
        pkg.setLine(skinXYLine(14), QStringLiteral("abc")); // clock x
        compareProblems(pkg.check(), {
                                         {K::BadNumber, 1, kContentsTab, ReplicaItem::Clock, skinXYLine(14),
                                          QStringLiteral("「abc」は数字ではありません")},
                                         {K::Outside, 1, kContentsTab, ReplicaItem::MemoBox, 0,
                                          QStringLiteral("メモが背景画像の外にあります")},
                                         {K::MissingPicture, 2, kButtonTab, panelButtonItem(1, 1), skinSLine(7),
                                          QStringLiteral("「tab_todo_on.bmp」がスキンのフォルダにありません")},
                                         {K::Overlap, 2, kButtonTab, panelButtonItem(1, 0), 0,
                                          QStringLiteral("「スケジュール」と「ToDo」が重なっています")},
                                     });
    }

    // Each row holds one change and the complete list of problems it must cause; an extra problem
    // fails the row as surely as a missing one. Picture slots from 4 on go in pairs, normal then
    // selected, for the panel buttons: slot 8 is 4 + 2 * 2 + 0, the normal picture of button 2,
    // counted from 0, on page 3.
    void oneFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QList<Expected>>("expected");
        const int trayLine = skinSLine(TrayIconPicture);
        // The content decides, not the ending: the file exists and is a good picture, yet counts
        // as unusable because it is not a BMP.
        QTest::newRow("PNG under a BMP name")
            << Fault([](Package &p) { p.writeFile(QStringLiteral("tab_alarm.bmp"), pngBytes()); })
            << QList<Expected>{{K::UnusablePicture, 3, kButtonTab, panelButtonItem(2, 0), skinSLine(8),
                                QStringLiteral("PNG の画像です")}};
        QTest::newRow("not a picture") << Fault([](Package &p) { p.writeFile(QStringLiteral("notice.bmp"), "hello"); })
                                       << QList<Expected>{{K::UnusablePicture, kSkinPage, kButtonTab, std::nullopt,
                                                           skinSLine(NoticePicture), QStringLiteral("読めません")}};
        // The kind is UnusablePicture and not MissingPicture: the name is refused for its folder
        // part.
        QTest::newRow("name with a folder")
            << Fault([](Package &p) { p.setLine(skinSLine(MinimisePicture), QStringLiteral("../Night/min.bmp")); })
            << QList<Expected>{{K::UnusablePicture, kSkinPage, kContentsTab, ReplicaItem::Minimise,
                                skinSLine(MinimisePicture), QStringLiteral("フォルダが含まれています")}};
        // The file on disk is close_down.bmp. A name that differs only in case counts as missing,
        // and the text offers the name that does exist.
        QTest::newRow("other letter case")
            << Fault([](Package &p) { p.setLine(skinSLine(ClosePressedPicture), QStringLiteral("Close_Down.bmp")); })
            << QList<Expected>{{K::MissingPicture, kSkinPage, kContentsTab, ReplicaItem::Close,
                                skinSLine(ClosePressedPicture), QStringLiteral("「close_down.bmp」ならあります")}};
        // Only the file goes; set.ini still names it, so the problem points at that line.
        QTest::newRow("tray icon missing")
            << Fault([](Package &p) { QFile::remove(p.folder + QStringLiteral("tray.bmp")); })
            << QList<Expected>{{K::MissingPicture, kSkinPage, kButtonTab, std::nullopt, trayLine,
                                QStringLiteral("タスクトレイicon")}};
        // With no background there is no area to hold the elements against, so this one problem
        // stands alone and no element is reported as outside.
        QTest::newRow("no background named")
            << Fault([](Package &p) { p.setLine(kBackPictureLine, QString()); })
            << QList<Expected>{{K::NoBackground, kSkinPage, kButtonTab, std::nullopt, kBackPictureLine,
                                QStringLiteral("背景画像が決まっていません")}};
        // The day list's slots 0 to 3 are x, y, width and height, so slot 2 is its width.
        QTest::newRow("zero width") << Fault([](Package &p) { p.setXY(2, 0); })
                                    << QList<Expected>{{K::ZeroSize, 1, kContentsTab, ReplicaItem::DayList, 0,
                                                        QStringLiteral("日にちの幅が 0 です")}};
        // Slot 27 is the last of the alarm list's four, its height. A negative size is reported
        // like a zero one.
        QTest::newRow("negative height") << Fault([](Package &p) { p.setXY(27, -5); })
                                         << QList<Expected>{{K::ZeroSize, 3, kContentsTab, ReplicaItem::AlarmList, 0,
                                                             QStringLiteral("高さが 0 です")}};
        // The button spans 450 to 472 while the background ends at 460, so its left part still
        // shows.
        QTest::newRow("close button partly outside")
            << Fault([](Package &p) { p.setXY(34, 450); })
            << QList<Expected>{{K::PartlyOutside, kSkinPage, kContentsTab, ReplicaItem::Close, 0,
                                QStringLiteral("左 450、上 8、幅 22、高さ 22。背景は 460 × 330")}};
        // Slot 12 moves the month and year labels and the arrows together. The group starts inside
        // at 400 and runs over the edge, and it is reported once, not once for each part.
        QTest::newRow("year label past the right edge")
            << Fault([](Package &p) { p.setXY(12, 400); })
            << QList<Expected>{
                   {K::PartlyOutside, 1, kContentsTab, ReplicaItem::Month, 0, QStringLiteral("月表示の一部")}};
        // The About pair is stored y before x, so slot 30 is the top and the text has to say 上 and
        // not 左.
        QTest::newRow("About block above the top, stored top first")
            << Fault([](Package &p) { p.setXY(30, -300); })
            << QList<Expected>{{K::Outside, 5, kContentsTab, ReplicaItem::About, 0, QStringLiteral("上 -300")}};
        // The top at 200 is well within the height of 330; it is the length of the block that
        // takes it past the lower edge.
        QTest::newRow("settings block lower than the background")
            << Fault([](Package &p) { p.setXY(29, 200); })
            << QList<Expected>{{K::PartlyOutside, 4, kContentsTab, ReplicaItem::Settings, 0,
                                QStringLiteral("環境設定 › 内容 › 環境設定")}};
        // 32760 itself fits a slot, but a part standing more than 7 to the right of it would pass
        // 32767. One value therefore gives two problems: the place can't be represented, and the
        // group is outside the background.
        QTest::newRow("month offset beyond 16 bits")
            << Fault([](Package &p) { p.setXY(12, 32760); })
            << QList<Expected>{
                   {K::Unplaceable, 1, kContentsTab, ReplicaItem::Month, 0, QStringLiteral("Kirimo では置けません")},
                   {K::Outside, 1, kContentsTab, ReplicaItem::Month, 0, QStringLiteral("左 32760")}};
        QTest::newRow("selected picture on another button")
            << Fault([](Package &p) { p.setXY(38, 101); })
            << QList<Expected>{{K::Overlap, 2, kButtonTab, panelButtonItem(1, 0), 0,
                                QStringLiteral("「スケジュール」の選択時の画像と「ToDo」")}};
        // Puts the selected pictures of buttons 1 and 2 both at (300, 200). Only one panel is
        // selected at a time, so an overlap between two selected pictures must not be reported.
        QTest::newRow("two selected pictures never show together") << Fault([](Package &p) {
            p.setXY(38, 300);
            p.setXY(39, 200);
            p.setXY(42, 300);
            p.setXY(43, 200);
        }) << QList<Expected>{};
        // Goes in as text because setXY() would wrap 40000 to -25536, a number that reads without
        // complaint.
        QTest::newRow("number out of range")
            << Fault([](Package &p) { p.setLine(skinXYLine(31), QStringLiteral("40000")); })
            << QList<Expected>{
                   {K::BadNumber, 5, kContentsTab, ReplicaItem::About, skinXYLine(31),
                    QStringLiteral("範囲を外れています。バージョン › 内容 › バージョン（位置Ｘ）は 0 のまま")}};
        // A line with only a blank counts as empty. The height then stays 0, which brings a
        // ZeroSize problem for the same list after the BadNumber one.
        QTest::newRow("empty size line")
            << Fault([](Package &p) { p.setLine(skinXYLine(3), QStringLiteral(" ")); })
            << QList<Expected>{{K::BadNumber, 1, kContentsTab, ReplicaItem::DayList, skinXYLine(3),
                                QStringLiteral("5 行目は空です。スケジュール › 内容 › 日にち（大きさ Ｙ）は 0 のまま")},
                               {K::ZeroSize, 1, kContentsTab, ReplicaItem::DayList, 0, QStringLiteral("高さが 0")}};
        QTest::newRow("short file") << Fault([](Package &p) { p.lines = p.lines.mid(0, 60); })
                                    << QList<Expected>{{K::MissingLines, kSkinPage, kContentsTab, ReplicaItem::Close,
                                                        61, QStringLiteral("60 行しかありませんでした")}};
        // Colours are kept in the model as text, so "red" loads without trouble and it takes the
        // check to find that it is no number.
        QTest::newRow("colour that is not a number")
            << Fault([](Package &p) { p.setLine(skinSLine(TextColour), QStringLiteral("red")); })
            << QList<Expected>{{K::BadColour, kSkinPage, kButtonTab, std::nullopt, skinSLine(TextColour),
                                QStringLiteral("（文字色）の「red」は色の番号ではありません")}};
    }
    void oneFault()
    {
        QFETCH(Fault, fault);
        QFETCH(QList<Expected>, expected);
        Package pkg;
        // Has to come before the fault, which may index into `lines` without testing the range.
        QVERIFY(!pkg.lines.isEmpty());
        fault(pkg);
        compareProblems(pkg.check(), expected);
    }

    // A slot opening could not read is no longer reported once the author
    // has set it, and is again when an undo puts the unread value back.
    void unreadSlotsOnceSet()
    {
        Package pkg;
        pkg.setLine(skinXYLine(14), QStringLiteral("abc"));
        pkg.lines = pkg.lines.mid(0, 75); // the author line is missing
        SkinModel model;
        SkinReadReport report;
        // Also fills `model` and `report`. The report is never renewed below, so it goes on naming
        // both slots as unread whatever the model holds.
        QCOMPARE(pkg.check(&model, &report).size(), 2);
        // A copy from before the first edit. The check tells a slot the author has set from one
        // still unread by comparing the model with it; `options` only points to it, so it must
        // outlive the checks.
        const SkinModel opened = model;
        SkinCheckOptions options;
        options.opened = &opened;
        // Works on `model` itself: undo() is handed nothing, yet the checks after it see the older
        // values.
        EditHistory history(model);

        // Anything other than the 0 that "abc" left behind counts as set.
        model.skinXY[14] = 257;
        // Recorded after the change, and separately from the author's name below, so that each
        // edit is an undo step of its own.
        history.record();
        QList<SkinProblem> problems = checkSkin(model, pkg.folder, report, options);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].kind, SkinProblem::Kind::MissingLines);
        QCOMPARE(problems[0].line, kSetIniLines);

        model.skinS[Author] = QStringLiteral("me");
        history.record();
        QVERIFY(checkSkin(model, pkg.folder, report, options).isEmpty());

        // Two steps back for two records: first the author's name goes, then the clock x returns
        // to 0. Both slots equal `opened` again, so both problems return.
        QVERIFY(history.undo());
        QVERIFY(history.undo());
        QCOMPARE(checkSkin(model, pkg.folder, report, options).size(), 2);
    }

    // A picture replaced on disk is read again; one that stays is not.
    void catalogReadsChangedFilesAgain()
    {
        Package pkg;
        PictureCatalog catalog;
        const QString path = pkg.folder + QStringLiteral("min.bmp");
        // A copy, so the later calls for the same path can't change what was found here.
        const auto first = catalog.info(path);
        QVERIFY(first.usable);
        QCOMPARE(first.size, QSize(22, 22));
        pkg.writeFile(QStringLiteral("min.bmp"), pngBytes());
        const auto second = catalog.info(path);
        // The same catalog is asked for the same path, so the answer from the BMP must not be
        // given again. The format is still filled in for a picture that can't be used, which lets
        // a message name it.
        QVERIFY(!second.usable);
        QCOMPARE(second.format, QByteArray("png"));
        // A file that has gone must not be answered from what the catalog remembers either.
        QFile::remove(path);
        QVERIFY(!catalog.info(path).exists);
    }
};

// QImage works without a GUI application, so these cases need no display.
QTEST_GUILESS_MAIN(TestSkinCheck)
#include "test_skincheck.moc"
