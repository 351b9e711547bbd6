// Tailora's window as a person uses it: start values, resizing, the number
// fields with their key filter and refusals, the page layout of the replica,
// the side panel's arrangements, failed writes, help and closing.

#include "skin-editor/formdir.h"
#include "skin-editor/numberfield.h"
#include "skin-editor/packagemenu.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidepanel.h"
#include "skin-editor/sidewidgets.h"
#include "tests/editor/editorfixture.h"
#include "tests/support/fakeviewer.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {

// Lists the full path of each file under dir, subfolders and hidden files included. QDirIterator
// gives no fixed order, so the list is sorted; two calls can then be compared directly to see
// whether a file came or went.
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// set.ini line of a layout slot, trimmed.
QByteArray slotLine(const QString &setIni, int slot) { return fileBytes(setIni).split('\n').value(1 + slot).trimmed(); }

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test it is
// named after. The fake clock is a member, so it stands before any window is made and the clock
// label can be compared with a fixed text. The tests share no window: each builds its own in a
// staged folder.
class TestEditorWindow : public QObject
{
    Q_OBJECT
    FakeClock clock{editorTestTime()};

private slots:

    void startsWithoutASkin()
    {
        EditorFixture f;
        Formmein &w = f.start();
        QCOMPARE(w.windowTitle(), QStringLiteral("Kirimoスキン"));
        QVERIFY(!w.windowIcon().isNull());
        // Looking only among direct children ties the three buttons to the window itself, not to
        // something nested deeper. They are 21 pixels wide and stand 24 apart (x 24, then 48),
        // which leaves a gap of 3.
        for (const char *name : {"ComOpen", "ComNew", "Comhatena"}) {
            auto *b = w.findChild<QToolButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
            QVERIFY2(b && !b->icon().isNull(), name);
            QCOMPARE(b->size(), QSize(21, 21));
        }
        QCOMPARE(w.findChild<QWidget *>("ComNew", Qt::FindDirectChildrenOnly)->x(), 24);
        QCOMPARE(w.findChild<QWidget *>("Comhatena", Qt::FindDirectChildrenOnly)->x(), 48);
        QCOMPARE(f.find("Picmein")->pos(), QPoint(0, 21));
        // The colour boxes show the two system colours the model starts with.
        QCOMPARE(f.find<ColourBox>("PicC(0)")->colour(), colourFromNumber(kSystemButtonText));
        QCOMPARE(f.find<ColourBox>("PicC(1)")->colour(), colourFromNumber(kSystemButtonFace));
        QCOMPARE(w.model().skin().skinS[TextColour], QString::number(kSystemButtonText));
        // The clock is set once, at start.
        QCOMPARE(f.find<QLabel>("Labtokei")->text(), QStringLiteral("現在時刻\n2002/02/10 10:15:00"));
        // Only the end of the path is compared, because the folder before it differs from run to
        // run.
        QVERIFY(f.find<QLabel>("LabAbo")->text().endsWith(QStringLiteral("Skin/")));
        QCOMPARE(f.find<QLabel>("Labcon")->text(), QStringLiteral("アラーム音\n\nスキン"));
        QVERIFY(!f.find<QLabel>("Imageico")->pixmap().isNull());
        QVERIFY(!f.find<QLabel>("Picabo")->pixmap().isNull());
        // Nothing of the replica shows before a skin is opened.
        for (QWidget *c : f.find("Picmein")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(c->isHidden(), qPrintable(c->objectName()));
        QVERIFY(!w.pageTabs()->isEnabled());
        QVERIFY(!w.elementTabs()->isEnabled());
        // The tab order matters beyond the captions: it is the order of the page numbers 1 to 6
        // that the tests below pass to choose(), from the schedule (1) to the other page (6).
        QStringList pages;
        for (int i = 0; i < w.pageTabs()->count(); ++i)
            pages << w.pageTabs()->tabText(i);
        QCOMPARE(pages,
                 QStringList({QStringLiteral("スケジュール"), QStringLiteral("ToDo"), QStringLiteral("アラーム"),
                              QStringLiteral("環境設定"), QStringLiteral("バージョン"), QStringLiteral("その他")}));
    }

    // Checks the layout against the right edge. At width 1000 the page tabs start at 1000 - 116 =
    // 884, the element tabs 21 further at 905, the side panel 24 further at 908, and its 92 pixels
    // end exactly at the edge.
    void resizeFollowsTheRightEdgeAndSnaps()
    {
        EditorFixture f;
        Formmein &w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Gathers the rectangles that a resize moves. The element tabs go in with a size of (0,
        // 0), so only their position is compared.
        auto place = [&] {
            return QList<QRect>{w.pageTabs()->geometry(), f.find("Picmein")->geometry(),
                                QRect(w.elementTabs()->pos(), QSize(0, 0)), f.find("sidePanel")->geometry()};
        };
        // Asking for the size the window already has sends no resize event. Going through 701
        // makes the step to 700 a real change whatever size the window started with.
        w.resize(1000, 701);
        w.resize(1000, 700);
        // Outer height 727: tabs 116 from the edge, preview as wide as their left.
        QCOMPARE(place(), (QList<QRect>{QRect(884, 24, 21, 684), QRect(0, 21, 884, 679), QRect(905, 0, 0, 0),
                                        QRect(908, 0, 92, 700)}));
        // The fields sit inside the side panel, so their positions are mapped to window
        // coordinates first. The panel starts 24 right of the tabs, which puts these three at 48,
        // 10 and 0 within it.
        QCOMPARE(f.find("TextXY(0)")->mapTo(&w, QPoint()).x(), 884 + 72);
        QCOMPARE(f.find("Label2(0)")->mapTo(&w, QPoint()).x(), 884 + 34);
        QCOMPARE(f.find("Label1(0)")->mapTo(&w, QPoint()).x(), 884 + 24);
        const QList<QRect> before = place();
        // At or below 401 pixels of outer height: back to 401, nothing moves.
        w.resize(600, 300);
        // The limit counts the frame, the widget's height does not: 401 - 27 leaves 374. The
        // refused size also asked for a width of 600, and the unchanged places show that the
        // children were not laid out for it.
        QCOMPARE(w.height(), Formmein::kMinimumHeight - Formmein::kFrameHeight);
        QCOMPARE(place(), before);
        // Above the limit the layout follows again: 1200 - 116 = 1084 for the tabs, 500 - 16 = 484
        // for their height and 500 - 21 = 479 for the preview's.
        w.resize(1200, 500);
        QCOMPARE(place(), (QList<QRect>{QRect(1084, 24, 21, 484), QRect(0, 21, 1084, 479), QRect(1105, 0, 0, 0),
                                        QRect(1108, 0, 92, 500)}));
    }

    // Typing before a skin is open must change neither the model nor the disk, and must not bring
    // up a message. The file list taken before the keys is compared with the one after them.
    void noSkinEditsLeaveNoFile()
    {
        EditorFixture f;
        Formmein &w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList before = filesBelow(f.folder.path());
        // The number fields are disabled like the tabs: they take nothing.
        auto *x = f.find<NumberField>("TextXY(0)");
        QTRY_VERIFY(x->isVisible());
        QVERIFY(!x->isEnabled());
        QTest::keyClicks(x, "42");
        // Slot 36 is the one field 0 edits on page 1 with the first element tab, so a key that got
        // through would show here.
        QCOMPARE(w.model().skin().skinXY[36], qint16(0));
        QCOMPARE(filesBelow(f.folder.path()), before);
        QVERIFY(f.told.isEmpty());
    }

    // An empty written list means that no key caused a write, and the field then keeps its
    // starting 3. The selected 3 is replaced by the first accepted digit, so "120" gives 1, 12 and
    // 120.
    void keyFilterAndEveryKeystroke_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("written"); // the slot's value after each key, as set.ini holds it
        QTest::addColumn<QString>("shown");
        QTest::newRow("1, 2, 0 over the selection")
            << QStringLiteral("120") << QList<int>{1, 12, 120} << QStringLiteral("120");
        QTest::newRow("a minus sign") << QStringLiteral("-") << QList<int>{} << QStringLiteral("3");
        QTest::newRow("a point") << QStringLiteral(".") << QList<int>{} << QStringLiteral("3");
        QTest::newRow("a letter") << QStringLiteral("a") << QList<int>{} << QStringLiteral("3");
        QTest::newRow("a full-width digit") << QStringLiteral("５") << QList<int>{} << QStringLiteral("3");
        // The minus sign and the x are dropped without disturbing the cursor or the text, so the 5
        // lands right behind the 4.
        QTest::newRow("digits around refused keys")
            << QStringLiteral("4-x5") << QList<int>{4, 45} << QStringLiteral("45");
        // 3276 followed by 8 would be 32768, one more than a qint16 holds. That key is refused and
        // the field stays at 3276 with no fifth write.
        QTest::newRow("past 32767") << QStringLiteral("32768") << QList<int>{3, 32, 327, 3276}
                                    << QStringLiteral("3276");
        // A refusal concerns one key, not the rest of the typing: the 8 is dropped, then the 0
        // turns 3276 into 32760, which fits again.
        QTest::newRow("on after a refusal")
            << QStringLiteral("327680") << QList<int>{3, 32, 327, 3276, 32760} << QStringLiteral("32760");
    }
    void keyFilterAndEveryKeystroke()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, written);
        QFETCH(QString, shown);
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), distinctModel()));
        Formmein &w = *f.window;
        choose(w, 1, 2);
        const QString ini = f.setIni(QStringLiteral("A"));
        auto *x = f.find<NumberField>("TextXY(0)"); // 日にち 位置Ｘ, slot 0
        x->setFocus();
        x->selectAll();
        QList<int> seen;
        for (const QChar c : keys) {
            // The file is removed before each key, so finding it afterwards proves that this very
            // key wrote it. Reading the value alone could not tell a refused key from a write of
            // the same number.
            QFile::remove(ini);
            // QTest::keyClicks works on Latin-1 characters and cannot send the full-width digit,
            // so that one goes in as a hand-made key event carrying the character as its text.
            if (c.unicode() < 128) {
                QTest::keyClicks(x, QString(c));
            } else {
                // What a keyboard layout with that character sends.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(x, &press);
            }
            if (QFileInfo::exists(ini))
                seen << slotLine(ini, 0).toInt();
        }
        QCOMPARE(seen, written);
        QCOMPARE(x->text(), shown);
        // After the last key the field, the model and the preview have to agree: slot 0 is also
        // the left edge of the day list.
        QCOMPARE(int(w.model().skin().skinXY[0]), shown.toInt());
        QCOMPARE(f.find("Listhiniti")->x(), shown.toInt());
    }

    // Both values are two characters long, which the test relies on: it presses Backspace exactly
    // twice.
    void emptiedFieldIsZero_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("positive") << 93;
        QTest::newRow("negative") << -3;
    }
    void emptiedFieldIsZero()
    {
        QFETCH(int, value);
        EditorFixture f;
        SkinModel m = distinctModel();
        m.skinXY[18] = qint16(value);
        QVERIFY(f.startOn(QStringLiteral("A"), m));
        Formmein &w = *f.window;
        choose(w, 2, 2);
        auto *x = f.find<NumberField>("TextXY(2)"); // 未 大きさ Ｘ, slot 18
        x->setFocus();
        // End drops any selection and puts the cursor behind the last character. Without it the
        // first Backspace could delete the whole text at once, and the step by step emptying would
        // not be tested.
        QTest::keyClick(x, Qt::Key_End);
        QCOMPARE(x->text(), QString::number(value));
        // Backspace to the start: a lone "-" is no refusal but the emptied field.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(x, Qt::Key_Backspace);
        QCOMPARE(x->text(), QStringLiteral("0"));
        QCOMPARE(w.model().skin().skinXY[18], qint16(0));
        // Slot 18 is a width, so zero must reach the preview as a list of width 0 and not be taken
        // for a missing value.
        QCOMPARE(f.find("ListToDomi")->width(), 0);
        QCOMPARE(slotLine(f.setIni(QStringLiteral("A")), 18), QByteArray("0"));
        // The 0 is selected: the next digit replaces it.
        QTest::keyClicks(x, "7");
        QCOMPARE(x->text(), QStringLiteral("7"));
    }

    // A paste brings its text in one piece, past the filter that looks at single keys, so the
    // result has to be judged as a whole. 40000 consists of digits only but is above 32767.
    void pastedTextThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("a fraction") << QStringLiteral("1.5");
        QTest::newRow("too large") << QStringLiteral("40000");
        QTest::newRow("two lines") << QStringLiteral("1\n2");
    }
    void pastedTextThatIsNoNumberIsRefused()
    {
        QFETCH(QString, pasted);
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), distinctModel()));
        Formmein &w = *f.window;
        choose(w, 3, 2);
        auto *x = f.find<NumberField>("TextXY(1)"); // 予約アラーム 位置Ｙ, slot 25
        const QString ini = f.setIni(QStringLiteral("A"));
        // With set.ini gone beforehand, its absence after the refused paste proves that nothing
        // was written, not even the old value.
        QVERIFY(QFile::remove(ini));
        x->setFocus();
        x->selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(x, QKeySequence::Paste);
        // The starting value follows the model's pattern of 3 + 5 * slot: slot 25 gives 128. A
        // refused paste leaves it in the field, in the model and in the preview.
        QCOMPARE(x->text(), QStringLiteral("128"));
        QCOMPARE(w.model().skin().skinXY[25], qint16(128));
        QCOMPARE(f.find("ListAla")->y(), 128);
        QVERIFY(!QFileInfo::exists(ini));
        // A pasted number is an edit like typing.
        QApplication::clipboard()->setText(QStringLiteral("-12"));
        // The field still holds 128, so it is selected again; otherwise -12 would be inserted into
        // the old number. Pasting is also a way to a negative value, since a typed minus sign is
        // refused.
        x->selectAll();
        QTest::keySequence(x, QKeySequence::Paste);
        QCOMPARE(w.model().skin().skinXY[25], qint16(-12));
        QCOMPARE(slotLine(ini, 25), QByteArray("-12"));
    }

    // One pair of numbers moves a whole group. Each row edits one coordinate and lists where every
    // control of the group must stand; the other coordinate keeps its value from the model.
    void offsetsOfTheGroupedElements_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QList<QPoint>>("places");
        // The month label takes the position itself, the year label stands 55 to its right and the
        // up-down control 21 below that. With X at 100 and Y still 68 this gives (100, 68), (155,
        // 68) and (155, 89).
        QTest::newRow("month 位置Ｘ 100") << 1 << 15 << 100 << QStringList{"Labeltuki", "Labelnen", "UpDowntuki"}
                                          << QList<QPoint>{{100, 68}, {155, 68}, {155, 89}};
        QTest::newRow("month 位置Ｙ 10") << 1 << 14 << 10 << QStringList{"Labeltuki", "Labelnen", "UpDowntuki"}
                                         << QList<QPoint>{{63, 10}, {118, 10}, {118, 31}};
        // The clock is drawn 33 right of its stored X: 0 gives 33, and the untouched 73 gives 106
        // in the next row. Its Y has no offset.
        QTest::newRow("clock 位置Ｘ 0") << 1 << 13 << 0 << QStringList{"Labtokei"} << QList<QPoint>{{33, 78}};
        QTest::newRow("clock 位置Ｙ 7") << 1 << 12 << 7 << QStringList{"Labtokei"} << QList<QPoint>{{106, 7}};
        // The settings group shares one X and is stacked by fixed steps of 0, 10, 43 and 76 below
        // Y, so 20 gives 20, 30, 63 and 96.
        QTest::newRow("settings 位置Ｙ 20") << 4 << 1 << 20 << QStringList{"Labcon", "Comoto", "Comskin", "Checktemae"}
                                            << QList<QPoint>{{143, 20}, {143, 30}, {143, 63}, {143, 96}};
        QTest::newRow("settings 位置Ｘ 9") << 4 << 0 << 9 << QStringList{"Labcon", "Comoto", "Comskin", "Checktemae"}
                                           << QList<QPoint>{{9, 148}, {9, 158}, {9, 191}, {9, 224}};
        // On this page field 0 sets the left edge and field 1 the top. The label and the picture
        // share one corner, so both must move together.
        QTest::newRow("About 位置Ｘ 40 is the left")
            << 5 << 0 << 40 << QStringList{"LabAbo", "Picabo"} << QList<QPoint>{{40, 153}, {40, 153}};
        QTest::newRow("About 位置Ｙ 40 is the top")
            << 5 << 1 << 40 << QStringList{"LabAbo", "Picabo"} << QList<QPoint>{{158, 40}, {158, 40}};
    }
    void offsetsOfTheGroupedElements()
    {
        QFETCH(int, page);
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QStringList, controls);
        QFETCH(QList<QPoint>, places);
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), distinctModel()));
        Formmein &w = *f.window;
        choose(w, page, 2);
        auto *x = f.find<NumberField>(QStringLiteral("TextXY(%1)").arg(field));
        QVERIFY(x->isVisible());
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, QString::number(value));
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(f.find(controls.at(i))->pos(), places.at(i));
        // The page layout puts them where the edit did.
        choose(w, 6, 1);
        // Page 6 shows none of these controls. Leaving and coming back makes the page layout place
        // them from the model, so the second check does not merely read the positions the edit
        // left behind.
        choose(w, page, 2);
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(f.find(controls.at(i))->pos(), places.at(i));
    }

    void pageLayoutShowsThePagesControls_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("schedule") << 1 << QStringList{"Listhiniti", "Textsukejyuru", "Textmemo", "Labeltuki",
                                                      "Labelnen",   "UpDowntuki",    "Labtokei"};
        QTest::newRow("ToDo") << 2 << QStringList{"ListToDomi", "ListToDosumi"};
        QTest::newRow("alarm, with the clock where the skin puts it") << 3 << QStringList{"ListAla", "Labtokei"};
        QTest::newRow("settings: one check box") << 4 << QStringList{"Labcon", "Comoto", "Comskin", "Checktemae"};
        QTest::newRow("About") << 5 << QStringList{"LabAbo", "Picabo"};
        QTest::newRow("other: pictures only") << 6 << QStringList{};
    }
    // Compares the names of all replica controls not hidden on a page with the expected list. The
    // pictures are left out of the names and checked by index further down. Both lists are sorted
    // because the order of the children means nothing here.
    void pageLayoutShowsThePagesControls()
    {
        QFETCH(int, page);
        QFETCH(QStringList, shown);
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), fullModel()));
        Formmein &w = *f.window;
        choose(w, page, 1);
        QStringList visible;
        for (QWidget *c : f.find("Picmein")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!c->isHidden() && !c->objectName().startsWith(QLatin1String("Pic(")))
                visible << c->objectName();
        }
        visible.sort();
        shown.sort();
        QCOMPARE(visible, shown);
        // The pictures Kirimo shows on that panel: every normal one, the
        // panel's own selected one (page 6: the schedule book's), no pressed one.
        const int panel = page <= 5 ? page - 1 : 0;
        for (int i = 0; i < Preview::kPictures; ++i) {
            // Below 10 the pictures come in pairs, even for normal and odd for selected, one pair
            // per panel. Page 3 is panel 2, so of the odd ones only Pic(5) shows, as 5 / 2 is 2.
            // From 10 on an odd index is a pressed picture and stays hidden.
            const bool expected = i < 10 ? i % 2 == 0 || i / 2 == panel : i % 2 == 0;
            QCOMPARE(!f.find(QStringLiteral("Pic(%1)").arg(i))->isHidden(), expected);
        }
        if (page == 3)
            QCOMPARE(f.find("Labtokei")->pos(), QPoint(73 + 33, 78));
    }

    // The fields are shared by all arrangements and only shown, hidden and moved. Each row names
    // the fields visible for a page and element tab with their y in the panel; a field not named
    // must be hidden.
    void arrangementsPlaceTheSidePanel_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("fields"); // "i:top" of every field shown
        QTest::newRow("button") << 3 << 1 << QStringList{"0:80", "1:96", "4:224", "5:240"};
        // The last two pairs run against the index: 13 and 12 come below 15. Pages 2 and 5 use the
        // first eight and the first two of the same places.
        QTest::newRow("contents, page 1")
            << 1 << 2 << QStringList{"0:32",  "1:48",  "2:72",   "3:88",   "4:118",  "5:134",  "6:158",  "7:174",
                                     "8:203", "9:219", "10:243", "11:259", "15:288", "14:304", "13:336", "12:352"};
        QTest::newRow("contents, page 2")
            << 2 << 2 << QStringList{"0:32", "1:48", "2:72", "3:88", "4:118", "5:134", "6:158", "7:174"};
        QTest::newRow("contents, page 5") << 5 << 2 << QStringList{"0:32", "1:48"};
        QTest::newRow("skin") << 6 << 1 << QStringList{};
        // The window buttons use the button arrangement's four fields, each 40 pixels lower: 80
        // becomes 120 and 240 becomes 280.
        QTest::newRow("window buttons") << 6 << 2 << QStringList{"0:120", "1:136", "4:264", "5:280"};
    }
    void arrangementsPlaceTheSidePanel()
    {
        QFETCH(int, page);
        QFETCH(int, tab);
        QFETCH(QStringList, fields);
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), distinctModel()));
        Formmein &w = *f.window;
        // The same places whatever was shown before.
        for (auto [p, t] : {std::pair{1, 2}, std::pair{6, 2}, std::pair{page, tab}}) {
            // The way to the wanted arrangement leads through the one with all sixteen fields and
            // through the window buttons. A field that is not hidden or moved back on the switch
            // therefore turns up in the result.
            choose(w, p, t);
        }
        QStringList seen;
        for (int i = 0; i < kNumberFields; ++i) {
            auto *x = f.find(QStringLiteral("TextXY(%1)").arg(i));
            auto *caption = f.find(QStringLiteral("Label2(%1)").arg(i));
            QCOMPARE(caption->isVisible(), x->isVisible());
            if (x->isVisible()) {
                seen << QStringLiteral("%1:%2").arg(i).arg(x->y());
                QCOMPARE(caption->y(), x->y());
            }
        }
        // The fields are collected by index but listed by position, so both lists are sorted by
        // the number behind the colon. It is compared as a number, because as text "118" would
        // come before "32".
        auto top = [](const QString &s) { return s.section(QLatin1Char(':'), 1).toInt(); };
        std::sort(seen.begin(), seen.end(), [&](const QString &a, const QString &b) { return top(a) < top(b); });
        std::sort(fields.begin(), fields.end(), [&](const QString &a, const QString &b) { return top(a) < top(b); });
        QCOMPARE(seen, fields);
    }

    // The same labels hold different things in each arrangement: TextS(0) is the skin's name on
    // page 6, then a window button's picture, then a page button's. Switching three times checks
    // that each switch fills them anew from the model.
    void sidePanelFilledFromTheModel()
    {
        EditorFixture f;
        SkinModel m = fullModel();
        m.skinS[NoticePicture] = QStringLiteral("notice.bmp");
        writePackage(f.folder, QStringLiteral("青空"), m);
        Formmein &w = f.start();
        w.show();
        QVERIFY(w.openSkin(QStringLiteral("青空")));
        choose(w, 6, 1);
        QCOMPARE(f.find<QLabel>("TextS(0)")->text(), QStringLiteral("青空"));
        QCOMPARE(f.find<QLabel>("TextS(1)")->text(), QStringLiteral("back.bmp"));
        QCOMPARE(f.find<QLabel>("TextS(2)")->text(), QStringLiteral("notice.bmp"));
        QCOMPARE(f.find<QLineEdit>("Textsakusya")->text(), QStringLiteral("作者"));
        QCOMPARE(f.find<ColourBox>("PicC(0)")->colour(), QColor(255, 0, 0));
        QCOMPARE(f.find<ColourBox>("PicC(1)")->colour(), QColor(0, 255, 0));
        QCOMPARE(f.find<QLabel>("Label1(2)")->text(), QStringLiteral("お知らせ窓"));
        choose(w, 6, 2);
        // The four window button pictures alternate between two kinds of label: TextS(0), LabX(2),
        // TextS(1) and LabX(3) hold a0 to a3 in that order.
        QCOMPARE(f.find<QLabel>("TextS(0)")->text(), QStringLiteral("a0.bmp"));
        QCOMPARE(f.find<QLabel>("LabX(2)")->text(), QStringLiteral("a1.bmp"));
        QCOMPARE(f.find<QLabel>("TextS(1)")->text(), QStringLiteral("a2.bmp"));
        QCOMPARE(f.find<QLabel>("LabX(3)")->text(), QStringLiteral("a3.bmp"));
        QCOMPARE(f.find<QLabel>("Label1(0)")->text(), QStringLiteral("最小化ボタン"));
        choose(w, 4, 1);
        QCOMPARE(f.find<QLabel>("TextS(0)")->text(), QStringLiteral("a10.bmp"));
        QCOMPARE(f.find<QLabel>("TextS(1)")->text(), QStringLiteral("a11.bmp"));
        // Written as 3 + 5 * slot to show which slots these fields belong to: field 0 holds slot
        // 48 (243) and field 5 holds slot 51 (258).
        QCOMPARE(f.find<NumberField>("TextXY(0)")->text(), QString::number(3 + 5 * 48));
        QCOMPARE(f.find<NumberField>("TextXY(5)")->text(), QString::number(3 + 5 * 51));
        // The labels take the skin's text colour.
        QCOMPARE(f.find("Labeltuki")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    void failedWriteIsToldAndTheNextEditWrites()
    {
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), distinctModel()));
        Formmein &w = *f.window;
        choose(w, 1, 2);
        const QString dir = f.folder.skinRoot() + QStringLiteral("A");
        // Moving the skin folder away makes the write of set.ini fail while the window still has
        // the skin open.
        QVERIFY(QDir().rename(dir, dir + QStringLiteral(".away")));
        auto *x = f.find<NumberField>("TextXY(0)");
        x->setFocus();
        x->selectAll();
        // Each accepted key is a write of its own, so a single digit gives exactly one failure and
        // one message.
        QTest::keyClicks(x, "9");
        QCOMPARE(f.told.size(), 1);
        QVERIFY(f.told.first().contains(QStringLiteral("set.ini")));
        // The edit survives the failed write in the model and in the preview. That is what allows
        // a later write to catch up.
        QCOMPARE(w.model().skin().skinXY[0], qint16(9));
        QCOMPARE(f.find("Listhiniti")->x(), 9);
        // The folder is back: the next edit writes the whole model.
        QVERIFY(QDir().rename(dir + QStringLiteral(".away"), dir));
        auto *y = f.find<NumberField>("TextXY(1)");
        y->setFocus();
        y->selectAll();
        QTest::keyClicks(y, "4");
        // Still one message, so the second write succeeded. The file holds the whole model, and
        // slot 0 has the 9 that could not be written before.
        QCOMPARE(f.told.size(), 1);
        QCOMPARE(fileBytes(f.setIni(QStringLiteral("A"))), skinFileBytes(w.model().skin()));
        QCOMPARE(slotLine(f.setIni(QStringLiteral("A")), 0), QByteArray("9"));
    }

    // Keyboard only: Ctrl+O, Ctrl+N and F1 do what the toolbar does; the
    // title names the open skin; the fields then take four digits and a sign.
    void keyboardAndTitle()
    {
        // Stands in for the text viewer and records which files it is asked to open, so F1 can be
        // checked without a real one.
        FakeTextViewer viewer;
        EditorFixture f;
        const QString help = QDir(f.folder.path()).filePath(QStringLiteral("スキンヘルプ.txt"));
        QVERIFY(writeBytes(help, QByteArray("help\n")).ok);
        Formmein &w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        // The dialog may take a turn of the event loop to appear, hence the waiting check. It is
        // closed before the next shortcut so that it does not keep the keyboard.
        QTRY_VERIFY(w.openDialog() && w.openDialog()->isVisible());
        w.openDialog()->close();
        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(w.findChild<QWidget *>(QStringLiteral("FormNew")));
        w.findChild<QWidget *>(QStringLiteral("FormNew"))->close();
        // Shortcuts go to the active window, and closing a dialog does not by itself guarantee
        // that the main window is active again when F1 is sent.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(viewer.paths(), QStringList{help});

        // "Kirimoで試す" (Ctrl+T) starts the program folder's Kirimo on the open
        // skin; before a skin is open it is disabled.
        QStringList started;
        // The launcher is replaced so that no process starts. Program and arguments go into one
        // flat list, which is why the comparison below has the program first, then the switch and
        // the skin's name.
        w.setKirimoLauncher([&](const QString &program, const QStringList &arguments) {
            started << program << arguments;
            return true;
        });
        auto *tryButton = w.findChild<QToolButton *>(QStringLiteral("ComTry"));
        QVERIFY(tryButton && !tryButton->isEnabled());
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(started.isEmpty());

        writePackage(f.folder, QStringLiteral("Night"), distinctModel());
        QVERIFY(w.openSkin(QStringLiteral("Night")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kirimoスキン - Night"));
        QVERIFY(tryButton->isEnabled());
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(started, (QStringList{QDir(f.folder.path()).filePath(QStringLiteral("Kirimo")),
                                       QStringLiteral("--try-skin"), QStringLiteral("Night")}));
        // A launcher that reports failure makes tryInKirimo() return false and tell the user once.
        // The count of 1 also shows that nothing before this point brought up a message.
        w.setKirimoLauncher([](const QString &, const QStringList &) { return false; });
        QVERIFY(!w.tryInKirimo());
        QCOMPARE(f.told.size(), 1);
        choose(w, 1, 2);
        auto *x = f.find<NumberField>("TextXY(0)");
        QVERIFY(x->isEnabled());
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, "9999");
        QCOMPARE(x->text(), QStringLiteral("9999"));
        // The negative number is set by the program because the key filter refuses a typed minus
        // sign.
        x->setText(QStringLiteral("-9999"));
        // Shown whole: from the first character to the last, no scrolling.
        x->setCursorPosition(0);
        const int start = x->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        x->setCursorPosition(5);
        // The cursor's way from position 0 to position 5 equals the width of the text only if the
        // field shows all five characters. Had it scrolled, the distance would be shorter.
        QCOMPARE(x->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - start,
                 x->fontMetrics().horizontalAdvance(QStringLiteral("-9999")));
    }

    // A skin shared as a .zip file: exported, imported under the file's
    // name and opened; a second import of the same name is refused.
    void exportAndImportFromTheWindow()
    {
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), fullModel()));
        Formmein &w = *f.window;
        // The archive has a different name from the skin inside it, so the title shows that the
        // imported package is named after the file.
        const QString zip = f.folder.path() + QStringLiteral("/共有.zip");
        QVERIFY(w.exportArchive(zip));
        QVERIFY(w.importArchive(zip));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kirimoスキン - 共有"));
        SkinModel expected = fullModel();
        expected.backPicture = QStringLiteral("back.bmp"); // as the fixture writes it
        QCOMPARE(w.model().skin(), expected);
        QVERIFY(f.told.isEmpty());
        QVERIFY(!w.importArchive(zip));
        QCOMPARE(f.told.size(), 1);
    }

    // The package menu copies and renames the open skin, which then is the
    // copy or the renamed one; refusals are told and change nothing.
    void packageMenuCopiesAndRenames()
    {
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), fullModel()));
        Formmein &w = *f.window;
        auto *menu = w.findChild<PackageMenu *>(QStringLiteral("PackageMenu"));
        QVERIFY(menu && menu->button()->isEnabled());
        // Kept to compare the copy with: the window then shows another package with the same
        // content.
        const SkinModel opened = w.model().skin();

        QVERIFY(menu->duplicateTo(QStringLiteral("Aのコピー")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kirimoスキン - Aのコピー"));
        QCOMPARE(w.model().skin(), opened);
        // Copying leaves the source in place, whereas renaming further down makes the old folder
        // disappear.
        QVERIFY(QFileInfo::exists(f.setIni(QStringLiteral("A"))));

        QVERIFY(menu->renameTo(QStringLiteral("B")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kirimoスキン - B"));
        QVERIFY(!QFileInfo::exists(f.folder.skinRoot() + QStringLiteral("Aのコピー")));
        // An edit now goes to the renamed package.
        choose(w, 1, 1);
        w.sidePanel()->field(0)->selectAll();
        QTest::keyClicks(w.sidePanel()->field(0), QStringLiteral("77"));
        // Slot 36 belongs to field 0 of the button arrangement on page 1. Finding 77 under B shows
        // that writes follow the rename and do not go to the old path.
        QCOMPARE(slotLine(f.setIni(QStringLiteral("B")), 36), QByteArray("77"));

        QVERIFY(f.told.isEmpty());
        // A still exists from the start of the test, so the name is taken. The name ".." is
        // refused because it would mean the folder above the skins. Both refusals are told and
        // leave B open.
        QVERIFY(!menu->renameTo(QStringLiteral("A")));
        QVERIFY(!menu->duplicateTo(QStringLiteral("..")));
        QCOMPARE(f.told.size(), 2);
        QCOMPARE(w.windowTitle(), QStringLiteral("Kirimoスキン - B"));

        // Unused pictures: listed for the question, removed only on yes.
        test::writePicture(f.folder.skinRoot() + QStringLiteral("B/old.bmp"), QSize(4, 4), Qt::red);
        QStringList asked;
        QVERIFY(!menu->removeUnused([&](const QStringList &names) {
            asked = names;
            return false;
        }));
        // Only the picture that the skin does not use is offered. Answering no returns false and
        // keeps the file; after a yes it is gone while a0.bmp, which the skin uses, remains.
        QCOMPARE(asked, QStringList{"old.bmp"});
        QVERIFY(QFileInfo::exists(f.folder.skinRoot() + QStringLiteral("B/old.bmp")));
        QVERIFY(menu->removeUnused([](const QStringList &) { return true; }));
        QVERIFY(!QFileInfo::exists(f.folder.skinRoot() + QStringLiteral("B/old.bmp")));
        QVERIFY(QFileInfo::exists(f.folder.skinRoot() + QStringLiteral("B/a0.bmp")));
        // Nothing left to remove is told, with no question.
        QVERIFY(!menu->removeUnused([](const QStringList &) {
            // The question must not be reached at all, so the callback itself fails the test. It
            // still has to return an answer, and false removes nothing.
            QTest::qFail("asked with nothing to remove", __FILE__, __LINE__);
            return false;
        }));
    }

    // Uses the window without the fixture, in a folder whose name has Japanese characters and a
    // space. The path has to reach the viewer unchanged, and help must work with no skin open.
    void helpOpensTheSkinHelp()
    {
        FakeTextViewer viewer;
        StagedFolder folder(QStringLiteral("試験 フォルダ"));
        QVERIFY(writeBytes(QDir(folder.path()).filePath(QStringLiteral("スキンヘルプ.txt")), QByteArray("help\n")).ok);
        Formmein w(folder.path());
        QTest::mouseClick(w.findChild<QToolButton *>("Comhatena", Qt::FindDirectChildrenOnly), Qt::LeftButton);
        QCOMPARE(viewer.paths(), QStringList{QDir(folder.path()).filePath(QStringLiteral("スキンヘルプ.txt"))});
    }

    void closingClosesTheDialogAndWritesNothing()
    {
        EditorFixture f;
        QVERIFY(f.startOn(QStringLiteral("A"), distinctModel()));
        Formmein &w = *f.window;
        // QPointer turns null when the dialog is destroyed, so the test can wait for that without
        // touching a deleted object. The waiting check allows for a deletion that comes later
        // through the event loop.
        QPointer<Formdir> d = w.showOpenDialog();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // Removed after the skin is open, so any write on closing would bring the file back and be
        // noticed.
        QVERIFY(QFile::remove(f.setIni(QStringLiteral("A"))));
        QVERIFY(w.close());
        QTRY_VERIFY(!d);
        QVERIFY(!QFileInfo::exists(f.setIni(QStringLiteral("A"))));
    }
};

// Supplies main() with a QApplication and runs the slots of the class. The class is declared in a
// .cpp file, so the moc output has to be included here as well.
QTEST_MAIN(TestEditorWindow)
#include "test_editorwindow.moc"
