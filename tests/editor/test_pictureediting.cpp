// Pictures, colours, author and tray icon in the editor window, and the new
// skin made through its dialog: the real buttons, file and colour dialogs.
#include "shared/ui/notify.h"
#include "skin-editor/choosers.h"
#include "skin-editor/formmein.h"
#include "skin-editor/formnew.h"
#include "skin-editor/pictureediting.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidepanel.h"
#include "skin-editor/sidewidgets.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/stagedfolder.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {

// The package "blue": every button placed at its own spot, so that a new
// picture can be seen to keep the place of its box.
SkinModel blueModel()
{
    // Picture slots that are not set here stay empty, so in this package a button box has no
    // picture until a test chooses one.
    SkinModel m;
    m.backPicture = QStringLiteral("back.bmp");
    // Gives each of these slots a different value, slot 32 becoming 106 and slot 33 becoming 109,
    // so a box that moved to another button's place would be noticed. The cast is there because
    // the sum is an int.
    for (int slot = 32; slot < kSkinXYSlots; ++slot)
        m.skinXY[slot] = qint16(10 + 3 * slot);
    m.skinS[TextColour] = QString::number(kSystemButtonText);
    m.skinS[BackgroundColour] = QString::number(kSystemButtonFace);
    // Not ASCII on purpose: writing and reading set.ini has to carry Japanese text.
    m.skinS[Author] = QStringLiteral("青");
    return m;
}

// Finds the shown widget of that name, or null. Closed dialogs can remain as hidden children until
// the event loop deletes them, so a plain findChild might return an old one. If several are
// visible the last one found wins.
template<typename W>
W *visibleChild(QObject *parent, const QString &name)
{
    W *found = nullptr;
    for (W *w : parent->findChildren<W *>(name))
        found = w->isVisible() ? w : found;
    return found;
}

// Sets up the staged folder with the package "blue", the editor window on top of it and a list of
// the messages told to the user. The path members are built from program and must stay declared
// after it.
struct Fixture {
    StagedFolder program;
    QString package = program.skinRoot() + QStringLiteral("blue/");
    QString pictures = program.path() + QStringLiteral("/pictures/");
    Formmein *window = nullptr;
    QStringList told;

    // With false the package is still written to disk but not opened, so tests can check that an
    // editor without a skin leaves it alone.
    explicit Fixture(bool openBlue = true)
    {
        writeFile(package + QStringLiteral("back.bmp"), bmpBytes(Qt::darkBlue, 200, 150));
        writeFile(package + QStringLiteral("set.ini"), skinFileBytes(blueModel()));
        // Installed before the window exists, so messages from opening the skin are caught too.
        // The sink is shared by the whole program and points into this fixture, so two fixtures
        // must not be alive at once.
        setNotifySink([this](const QString &m) { told.append(m); });
        window = new Formmein(program.path());
        window->show();
        if (openBlue)
            window->openSkin(QStringLiteral("blue"));
    }
    ~Fixture()
    {
        // The window goes first, while the sink, the message list and the folder still exist. The
        // sink is then cleared because it holds a pointer to this fixture.
        delete window;
        setNotifySink(nullptr);
    }
    EditorModel &model() const { return window->model(); }
    SidePanel *side() const { return window->sidePanel(); }
    QString setIni() const { return package + QStringLiteral("set.ini"); }
    // Reads the file again on each call. A missing file gives an empty list, and value() on that
    // yields an empty string instead of failing.
    QStringList lines() const { return readLines(setIni()).value_or(QStringList()); }
    QString picture(const QString &name, const QColor &c, int w, int h) const
    {
        // The name may include a subfolder, as in "a/btn.bmp", which lets two different pictures
        // share one file name.
        writeFile(pictures + name, bmpBytes(c, w, h));
        return pictures + name;
    }
    void show(int page, int tab) const
    {
        // Pages and tabs are counted from 1 here, as in pictureBinding, but from 0 in the tab
        // bars: show(6, 2) selects indexes 5 and 1.
        window->pageTabs()->setCurrentIndex(page - 1);
        window->elementTabs()->setCurrentIndex(tab - 1);
    }
    QPushButton *button(BrowseButton b) const
    {
        // Relies on the enumeration placing ComS0 to ComS3 before the Command1 values; the latter
        // are turned into an index from 0, so Command1_1 becomes pressed button 1.
        return b <= ComS3 ? side()->chooseButton(b) : side()->pressedButton(b - Command1_0);
    }
    QFileDialog *fileDialog() const { return visibleChild<QFileDialog>(window, QLatin1String(kPictureDialogName)); }
    // Clicks the button and answers the file dialog with `path` (empty: Cancel).
    void choose(BrowseButton b, const QString &path) const
    {
        // The click returns with the file dialog open, so the dialog can be answered in the next
        // lines. A failed check leaves only this helper, not the calling test.
        QTest::mouseClick(button(b), Qt::LeftButton);
        QFileDialog *fd = fileDialog();
        QVERIFY2(fd, "no file dialog");
        if (path.isEmpty()) {
            fd->reject();
            return;
        }
        fd->selectFile(path);
        static_cast<QDialog *>(fd)->accept();
    }
    QMessageBox *messageBox() const { return visibleChild<QMessageBox>(window, QStringLiteral("MsgBox")); }
    // Looks only inside the preview, so names used in the side panel are not found here. The
    // result is a plain QWidget; callers cast it when they need a label.
    QWidget *replica(const QString &name) const { return window->preview()->findChild<QWidget *>(name); }
    // Types the name, chooses the background through "参照" and presses ＯＫ.
    void fillNewSkin(FormNew *dialog, const QString &name, const QString &background) const
    {
        // Key clicks carry Latin-1 characters only, so the skin name should be ASCII; the
        // background may have any name because it goes through selectFile.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("TexNane")), name);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        // This file dialog is searched under the new-skin dialog, not under the window, so that
        // one opened by the side panel is not taken by mistake.
        QFileDialog *fd = visibleChild<QFileDialog>(dialog, QLatin1String(kPictureDialogName));
        QVERIFY(fd);
        fd->selectFile(background);
        static_cast<QDialog *>(fd)->accept();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    }
};

} // namespace

// Most tests follow one change along the whole chain: the model, the side panel, the preview and
// set.ini on disk. Each test that needs a window builds its own Fixture, so no state passes from
// one test to the next.
class TestPictureEditing : public QObject
{
    Q_OBJECT
private slots:
    // Every "参照" button by page and element tab: the slot that takes the
    // bare name, the label that shows it, the replica box that shows the
    // picture at its own place and size, the copy in the package, set.ini.
    void pictureButtons_data()
    {
        // clang-format off
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("slot"); // -1: the background
        // An empty label or box means that the row has none to check, and the test skips that
        // part.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("box");
        // For pages 1 to 5 the normal picture is slot 2 x page + 2 and the selected one the slot
        // after it, and the box number is the slot minus 4. Page 3 gives slots 8 and 9 and boxes
        // Pic(4) and Pic(5).
        QTest::newRow("schedule, normal") << 1 << 1 << int(ComS0) << 4 << "TextS(0)" << "Pic(0)";
        QTest::newRow("schedule, selected") << 1 << 1 << int(ComS1) << 5 << "TextS(1)" << "Pic(1)";
        QTest::newRow("todo, normal") << 2 << 1 << int(ComS0) << 6 << "TextS(0)" << "Pic(2)";
        QTest::newRow("todo, selected") << 2 << 1 << int(ComS1) << 7 << "TextS(1)" << "Pic(3)";
        QTest::newRow("alarm, normal") << 3 << 1 << int(ComS0) << 8 << "TextS(0)" << "Pic(4)";
        QTest::newRow("alarm, selected") << 3 << 1 << int(ComS1) << 9 << "TextS(1)" << "Pic(5)";
        QTest::newRow("settings, normal") << 4 << 1 << int(ComS0) << 10 << "TextS(0)" << "Pic(6)";
        QTest::newRow("settings, selected") << 4 << 1 << int(ComS1) << 11 << "TextS(1)" << "Pic(7)";
        QTest::newRow("about, normal") << 5 << 1 << int(ComS0) << 12 << "TextS(0)" << "Pic(8)";
        QTest::newRow("about, selected") << 5 << 1 << int(ComS1) << 13 << "TextS(1)" << "Pic(9)";
        // The background has its own field in the model instead of a numbered slot, hence the -1.
        QTest::newRow("background") << 6 << 1 << int(ComS1) << -1 << "TextS(1)" << "";
        QTest::newRow("notice") << 6 << 1 << int(ComS2) << 14 << "TextS(2)" << "";
        QTest::newRow("tray icon") << 6 << 1 << int(ComS3) << 15 << "" << "Imageico";
        // The window buttons use slots 0 to 3, with the pressed picture right after the normal
        // one, and their box number is the slot plus 10: slot 3 is shown in Pic(13).
        QTest::newRow("minimise") << 6 << 2 << int(ComS0) << 0 << "TextS(0)" << "Pic(10)";
        QTest::newRow("close") << 6 << 2 << int(ComS1) << 2 << "TextS(1)" << "Pic(12)";
        QTest::newRow("minimise pressed") << 6 << 2 << int(Command1_0) << 1 << "LabX(2)" << "Pic(11)";
        QTest::newRow("close pressed") << 6 << 2 << int(Command1_1) << 3 << "LabX(3)" << "Pic(13)";
        // clang-format on
    }
    void pictureButtons()
    {
        QFETCH(int, page);
        QFETCH(int, tab);
        QFETCH(int, button);
        QFETCH(int, slot);
        QFETCH(QString, label);
        QFETCH(QString, box);
        Fixture f;
        // Must come before the choice, because the same button fills a different slot on each
        // page.
        f.show(page, tab);
        // An uneven 17 x 9 differs from the 200 x 150 background and would reveal swapped sides.
        const QString chosen = f.picture(QStringLiteral("選んだ.bmp"), Qt::red, 17, 9);
        const SkinModel before = f.model().skin();
        // Looked up before the choice so that the old position can be compared. Imageico belongs
        // to the side panel and is checked separately further down.
        QWidget *boxWidget = box.startsWith(QLatin1String("Pic(")) ? f.replica(box) : nullptr;
        const QPoint place = boxWidget ? boxWidget->pos() : QPoint();
        f.choose(BrowseButton(button), chosen);
        QVERIFY2(f.told.isEmpty(), qPrintable(f.told.join('\n')));

        const QString name = QStringLiteral("選んだ.bmp");
        // Starts from the model as it was and changes one field, so the comparison also fails if
        // the choice touched another one.
        SkinModel expected = before;
        if (slot < 0)
            expected.backPicture = name;
        else
            expected.skinS[slot] = name;
        QCOMPARE(f.model().skin(), expected);
        if (!label.isEmpty())
            QCOMPARE(f.side()->findChild<QLabel *>(label)->text(), name);
        if (boxWidget) {
            // A pressed picture shows in Kirimo only while its button is held.
            const bool pressed = box == QLatin1String("Pic(11)") || box == QLatin1String("Pic(13)");
            QCOMPARE(boxWidget->isVisible(), !pressed);
            QCOMPARE(boxWidget->size(), QSize(17, 9));
            // Pic boxes of the panel buttons stand at their own pair; a new
            // picture keeps that place.
            if (page < 6)
                QCOMPARE(boxWidget->pos(), place);
        }
        if (box == QStringLiteral("Imageico")) {
            // The tray picture appears twice, in the side panel and in the preview, and both must
            // take its size.
            QCOMPARE(f.side()->trayIcon()->size(), QSize(17, 9));
            QCOMPARE(static_cast<QLabel *>(f.replica(QStringLiteral("Picabo")))->pixmap().size(), QSize(17, 9));
        }
        if (slot < 0)
            QCOMPARE(f.window->preview()->background().size(), QSize(17, 9));
        // The copy must match byte for byte, so the picture may not be saved again in some other
        // form.
        QCOMPARE(fileBytes(f.package + name), fileBytes(chosen));
        SkinModel written;
        QVERIFY(loadSkin(f.setIni(), written));
        QCOMPARE(written, expected);
    }

    // Hidden in an arrangement, bound to nothing there.
    void unboundButtons()
    {
        // Calls the lookup directly, without a window. The arguments are page, tab and button; an
        // empty result means that the button has no slot there. ComS0, for example, is bound on
        // page 6 under tab 2 but not under tab 1.
        QCOMPARE(pictureBinding(1, 2, ComS0).has_value(), false);
        QCOMPARE(pictureBinding(3, 1, ComS2).has_value(), false);
        QCOMPARE(pictureBinding(6, 1, ComS0).has_value(), false);
        QCOMPARE(pictureBinding(6, 2, ComS3).has_value(), false);
        QCOMPARE(pictureBinding(1, 1, Command1_0).has_value(), false);
    }

    // Two different files of one name for two slots: the question, and the
    // answer decides.
    void oneNameTwoSlots_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("replace") << true;
        QTest::newRow("keep") << false;
    }
    void oneNameTwoSlots()
    {
        QFETCH(bool, yes);
        Fixture f;
        f.show(1, 1);
        QDir().mkpath(f.pictures + QStringLiteral("a"));
        QDir().mkpath(f.pictures + QStringLiteral("b"));
        // Same name but different colour and size, so the bytes show which of the two files ended
        // up in the package.
        const QString first = f.picture(QStringLiteral("a/btn.bmp"), Qt::red, 11, 11);
        const QString second = f.picture(QStringLiteral("b/btn.bmp"), Qt::green, 13, 7);
        f.choose(ComS0, first);
        f.show(2, 1);
        f.choose(ComS0, second);
        QMessageBox *box = f.messageBox();
        QVERIFY(box);
        // The question has to say who already uses the file, here the schedule button, whose slot
        // was filled first.
        QVERIFY2(box->text().contains(QStringLiteral("スケジュールのボタン")), qPrintable(box->text()));
        // While the question is open the second slot must still be empty; the answer is what
        // stores the name.
        QCOMPARE(f.model().skin().skinS[6], QString());
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        // The first slot keeps its name in both cases. After Yes both slots name the same file, so
        // the schedule button gets the second picture too.
        QCOMPARE(f.model().skin().skinS[4], QStringLiteral("btn.bmp"));
        QCOMPARE(f.model().skin().skinS[6], yes ? QStringLiteral("btn.bmp") : QString());
        QCOMPARE(fileBytes(f.package + QStringLiteral("btn.bmp")), fileBytes(yes ? second : first));
        QCOMPARE(f.lines().value(58 + 6 - 1), yes ? QStringLiteral("btn.bmp") : QString());
        QCOMPARE(f.replica(QStringLiteral("Pic(2)"))->isVisible(), yes);
    }

    void cancelledFileDialogChangesNothing()
    {
        Fixture f;
        f.show(6, 2);
        // With the file removed, any save would bring it back, even one that wrote the same
        // content.
        QVERIFY(QFile::remove(f.setIni()));
        const SkinModel before = f.model().skin();
        f.choose(Command1_0, QString());
        QCOMPARE(f.model().skin(), before);
        QVERIFY(!QFileInfo::exists(f.setIni()));
        QVERIFY(f.side()->pressedLabel(0)->text().isEmpty());
        QVERIFY(!f.replica(QStringLiteral("Pic(11)"))->isVisible());
    }

    // Not a picture: told; nothing stored, shown or copied.
    void notAPicture()
    {
        Fixture f;
        f.show(1, 1);
        writeFile(f.pictures + QStringLiteral("note.bmp"), "just text");
        // Kept to compare the whole file afterwards, so a change in any line would be found.
        const QByteArray ini = fileBytes(f.setIni());
        f.choose(ComS0, f.pictures + QStringLiteral("note.bmp"));
        QCOMPARE(f.told.size(), 1);
        QVERIFY(f.told.first().contains(QStringLiteral("note.bmp")));
        QVERIFY(f.model().skin().skinS[4].isEmpty());
        QVERIFY(f.side()->fileLabel(0)->text().isEmpty());
        QVERIFY(!f.replica(QStringLiteral("Pic(0)"))->isVisible());
        QVERIFY(!QFileInfo::exists(f.package + QStringLiteral("note.bmp")));
        QCOMPARE(fileBytes(f.setIni()), ini);
    }

    // A copy that fails is told; the slot keeps its old name and set.ini
    // never names the picture.
    void failedCopy()
    {
        Fixture f;
        f.show(1, 1);
        // A first choice that succeeds, so there is an old name, label and picture for the failed
        // one to leave in place.
        const QString good = f.picture(QStringLiteral("old.bmp"), Qt::blue, 5, 5);
        f.choose(ComS0, good);
        // Something that is not a file stands where the copy must go.
        QVERIFY(QDir().mkpath(f.package + QStringLiteral("new.bmp/inside")));
        f.choose(ComS0, f.picture(QStringLiteral("new.bmp"), Qt::red, 9, 9));
        // One message, and it comes from the failed copy; the good choice before it added none.
        QCOMPARE(f.told.size(), 1);
        QVERIFY(f.told.first().contains(QStringLiteral("new.bmp")));
        QCOMPARE(f.model().skin().skinS[4], QStringLiteral("old.bmp"));
        QCOMPARE(f.side()->fileLabel(0)->text(), QStringLiteral("old.bmp"));
        // Still the 5 x 5 of the old picture and not the 9 x 9 of the one that could not be
        // copied.
        QCOMPARE(f.replica(QStringLiteral("Pic(0)"))->size(), QSize(5, 5));
        QCOMPARE(f.lines().value(58 + 4 - 1), QStringLiteral("old.bmp"));
    }

    // The package's own file chosen through a link: stored, not copied onto
    // itself.
    void ownFileThroughALink()
    {
        Fixture f;
        f.show(6, 1);
        const QByteArray back = fileBytes(f.package + QStringLiteral("back.bmp"));
        // The folder must exist before the link can be made in it; picture(), which normally
        // writes there, is not used in this test.
        QDir().mkpath(f.pictures);
        QVERIFY(QFile::link(f.package, f.pictures + QStringLiteral("pkg")));
        // The path differs from the package's own but leads to the same file. Comparing path text
        // would miss that, and copying a file over itself could empty it.
        f.choose(ComS1, f.pictures + QStringLiteral("pkg/back.bmp"));
        QVERIFY(f.told.isEmpty());
        QCOMPARE(fileBytes(f.package + QStringLiteral("back.bmp")), back);
        QCOMPARE(f.lines().value(0), QStringLiteral("back.bmp"));
    }

    void trayIconReset()
    {
        Fixture f;
        f.show(6, 1);
        f.choose(ComS3, f.picture(QStringLiteral("tray.bmp"), Qt::yellow, 16, 16));
        // The tray icon is slot 15, so it stands at index 57 + 15 = 72.
        QCOMPARE(f.lines().value(72), QStringLiteral("tray.bmp"));
        QTest::mouseDClick(f.side()->trayIcon(), Qt::LeftButton);
        // Clearing the slot empties its line but must not remove it: the later lines are found by
        // position, so one line less would shift the colours and the author.
        QCOMPARE(f.lines().size(), kSetIniLines);
        QCOMPARE(f.lines().value(72), QString());
        const QImage program = f.window->programPicture().toImage();
        QCOMPARE(f.side()->trayIcon()->pixmap().toImage(), program);
        QCOMPARE(static_cast<QLabel *>(f.replica(QStringLiteral("Picabo")))->pixmap().toImage(), program);
        // The reset clears only the name; the picture file stays in the package.
        QVERIFY(QFileInfo::exists(f.package + QStringLiteral("tray.bmp")));
    }

    // The colour dialog starts at the box's colour; a chosen colour is stored
    // as red + 256 green + 65536 blue; a cancelled one keeps the colour and
    // still writes it.
    void colours_data()
    {
        // clang-format off
        QTest::addColumn<int>("box");
        QTest::addColumn<QColor>("chosen"); // invalid: cancelled
        QTest::addColumn<QString>("stored");
        // Red is 255 + 256 x 0 + 65536 x 0 = 255, and blue is 65536 x 255 = 16711680. The
        // cancelled rows expect the system colour numbers that blueModel stored.
        QTest::newRow("text red") << 0 << QColor(Qt::red) << "255";
        QTest::newRow("text cancelled") << 0 << QColor() << "-2147483630";
        QTest::newRow("background blue") << 1 << QColor(Qt::blue) << "16711680";
        QTest::newRow("background cancelled") << 1 << QColor() << "-2147483633";
        // clang-format on
    }
    void colours()
    {
        QFETCH(int, box);
        QFETCH(QColor, chosen);
        QFETCH(QString, stored);
        Fixture f;
        f.show(6, 1);
        ColourBox *colourBox = f.side()->colourBox(box);
        // Remembered because the background colour must not change the colour of the labels.
        const QColor labelsBefore = f.replica(QStringLiteral("LabAbo"))->palette().color(QPalette::WindowText);
        // Removed so that the cancelled rows show a real write: the line can be read below only if
        // the file was made again.
        QVERIFY(QFile::remove(f.setIni()));
        QTest::mouseClick(colourBox, Qt::LeftButton);
        auto *dialog = visibleChild<QColorDialog>(f.window, QLatin1String(kColourDialogName));
        QVERIFY(dialog);
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        QCOMPARE(dialog->currentColor(), colourBox->colour());
        if (chosen.isValid()) {
            dialog->setCurrentColor(chosen);
            dialog->accept();
        } else {
            dialog->reject();
        }
        // Box 0 is the text colour and box 1 the background, which follows it both in the model
        // and in the file, at indexes 73 and 74.
        QCOMPARE(f.model().skin().skinS[TextColour + box], stored);
        QCOMPARE(f.lines().value(73 + box), stored);
        // After a cancel the stored value is a system colour number, which has to be turned into a
        // real colour before it can be compared with the box.
        const QColor shown = chosen.isValid() ? chosen : colourFromNumber(stored.toInt());
        QCOMPARE(colourBox->colour(), shown);
        const QColor labels = box == 0 ? shown : labelsBefore;
        for (const char *name : {"LabAbo", "Labcon", "Labelnen", "Labeltuki", "Labtokei"})
            QCOMPARE(f.replica(QLatin1String(name))->palette().color(QPalette::WindowText), labels);
    }

    // Each keystroke of the author: the About replica and set.ini follow.
    void author()
    {
        Fixture f;
        f.show(6, 1);
        QLineEdit *author = f.side()->author();
        // With the old author selected, the first key replaces it instead of being added to it.
        author->selectAll();
        auto *about = static_cast<QLabel *>(f.replica(QStringLiteral("LabAbo")));
        QString typed;
        for (const QChar c : QStringLiteral("Ann")) {
            QTest::keyClick(author, c.toLatin1());
            typed += c;
            // Checked inside the loop, so saving only at the end of typing would fail: after the
            // second key both places must hold "An".
            QVERIFY2(about->text().endsWith(QStringLiteral("Skin/") + typed), qPrintable(about->text()));
            QCOMPARE(f.lines().value(75), typed);
        }
        QTest::keyClick(author, Qt::Key_Backspace);
        QVERIFY(about->text().endsWith(QStringLiteral("Skin/An")));
        QCOMPARE(f.lines().value(75), QStringLiteral("An"));
    }

    // A character set.ini cannot hold is refused as it is typed or pasted:
    // the box, the About replica and the file keep what they had, and a hint
    // says why. Japanese and the yen sign are kept.
    void authorOutsideTheCodePage()
    {
        Fixture f;
        f.show(6, 1);
        QLineEdit *author = f.side()->author();
        auto *about = static_cast<QLabel *>(f.replica(QStringLiteral("LabAbo")));
        author->setFocus();
        author->selectAll();
        QTest::keyClicks(author, QStringLiteral("Jos"));
        // Tried one at a time, so each character has to be refused by itself.
        for (const QString &c : {QStringLiteral("é"), QStringLiteral("€")}) {
            author->insert(c); // as an input method types it
            QCOMPARE(author->text(), QStringLiteral("Jos"));
        }
        QVERIFY(about->text().endsWith(QStringLiteral("Skin/Jos")));
        QCOMPARE(f.lines().value(75), QStringLiteral("Jos"));
        QVERIFY(!author->toolTip().isEmpty());
        // A mixed text is refused as a whole: 作者 could be stored, but it is not kept without the
        // é. The cursor must stay behind "Jos", at position 3.
        author->insert(QStringLiteral("é作者"));
        QCOMPARE(author->text(), QStringLiteral("Jos"));
        QCOMPARE(author->cursorPosition(), 3);
        // An accepted text goes in at the kept cursor position and also removes the hint left by
        // the refusal.
        author->insert(QStringLiteral("作者"));
        QCOMPARE(f.lines().value(75), QStringLiteral("Jos作者"));
        QVERIFY(author->toolTip().isEmpty());
    }

    // No skin open: the model and the replica change, nothing is written;
    // a new skin then takes the picture from where it was chosen.
    void pictureBeforeAnySkin()
    {
        Fixture f(false);
        f.show(1, 1);
        // Taken before the new skin is made; it already contains "blue", which is on disk though
        // not open.
        const QStringList before = listSkins(f.program.skinRoot());
        const QString btn = f.picture(QStringLiteral("早い.bmp"), Qt::magenta, 8, 6);
        f.choose(ComS0, btn);
        QCOMPARE(f.model().skin().skinS[4], QStringLiteral("早い.bmp"));
        QVERIFY(f.replica(QStringLiteral("Pic(0)"))->isVisible());
        // The choice changed the model, but no skin is open, so the package on disk must keep its
        // exact bytes.
        QCOMPARE(fileBytes(f.setIni()), skinFileBytes(blueModel()));

        FormNew *dialog = f.window->findChild<PictureEditing *>()->showNewSkinDialog();
        f.fillNewSkin(dialog, QStringLiteral("later"), f.picture(QStringLiteral("bg.bmp"), Qt::gray, 30, 30));
        // No package held this picture yet, so the new one can only have got it from the folder
        // where it was chosen.
        QCOMPARE(fileBytes(f.program.skinRoot() + QStringLiteral("later/早い.bmp")), fileBytes(btn));
        QCOMPARE(listSkins(f.program.skinRoot()).size(), before.size() + 1);
    }

    // "新規スキン" through ComNew in a fresh editor and after a skin was open.
    void newSkin_data()
    {
        QTest::addColumn<bool>("afterBlue");
        QTest::newRow("fresh editor") << false;
        QTest::newRow("after opening blue") << true;
    }
    void newSkin()
    {
        QFETCH(bool, afterBlue);
        Fixture f(afterBlue);
        // Fills two slots of different kinds, a button and the tray icon, so that blue's package
        // holds pictures which the new skin has to take along.
        if (afterBlue) {
            f.show(3, 1);
            f.choose(ComS1, f.picture(QStringLiteral("alarm.bmp"), Qt::red, 12, 10));
            f.show(6, 1);
            f.choose(ComS3, f.picture(QStringLiteral("tray.bmp"), Qt::yellow, 16, 16));
        }
        const SkinModel before = f.model().skin();
        auto *comNew = f.window->findChild<QToolButton *>(QStringLiteral("ComNew"));
        QTest::mouseClick(comNew, Qt::LeftButton);
        auto *dialog = visibleChild<FormNew>(f.window, QStringLiteral("FormNew"));
        QVERIFY(dialog);
        // A second click while the dialog is open must bring back the same dialog; the count below
        // would otherwise be 2.
        QTest::mouseClick(comNew, Qt::LeftButton);
        QCOMPARE(f.window->findChildren<FormNew *>().size(), 1);
        const QString bg = f.picture(QStringLiteral("草原.bmp"), Qt::darkGreen, 120, 80);
        f.fillNewSkin(dialog, QStringLiteral("green"), bg);
        QVERIFY2(f.told.isEmpty(), qPrintable(f.told.join('\n')));

        const QString folder = f.program.skinRoot() + QStringLiteral("green/");
        // The skin name is kept with a backslash at its end, unlike the folder name typed by the
        // user.
        QCOMPARE(f.model().skinName(), QStringLiteral("green\\"));
        QCOMPARE(fileBytes(folder + QStringLiteral("草原.bmp")), fileBytes(bg));
        const QStringList lines = readLines(folder + QStringLiteral("set.ini")).value_or(QStringList());
        QCOMPARE(lines.size(), kSetIniLines);
        QCOMPARE(lines.first(), QStringLiteral("草原.bmp"));
        // The author is the last line, and a new skin starts with its own name there.
        QCOMPARE(lines.last(), QStringLiteral("green"));
        if (!afterBlue) {
            // A fresh editor has no skin to take values from, so the coordinates are zeros,
            // written with a blank on each side, the sixteen picture lines are empty and the
            // colours are the system ones.
            for (int i = 1; i <= kSkinXYSlots; ++i)
                QCOMPARE(lines.at(i), QStringLiteral(" 0 "));
            for (int i = 57; i < 73; ++i)
                QCOMPARE(lines.at(i), QString());
            QCOMPARE(lines.at(73), QStringLiteral("-2147483630"));
            QCOMPARE(lines.at(74), QStringLiteral("-2147483633"));
        } else {
            // After another skin the new one inherits everything except the background and the
            // author, so the expected model changes just these two fields.
            SkinModel expected = before;
            expected.backPicture = QStringLiteral("草原.bmp");
            expected.skinS[Author] = QStringLiteral("green");
            SkinModel written;
            QVERIFY(loadSkin(folder + QStringLiteral("set.ini"), written));
            QCOMPARE(written, expected);
            // The pictures it names are in the new package.
            for (const char *name : {"alarm.bmp", "tray.bmp"})
                QCOMPARE(fileBytes(folder + QLatin1String(name)), fileBytes(f.package + QLatin1String(name)));
            // Slot 9, the selected alarm picture, is shown in Pic(5) on page 3; this proves that
            // the new package's copy can be loaded.
            f.show(3, 1);
            QVERIFY(f.replica(QStringLiteral("Pic(5)"))->isVisible());
        }
        QCOMPARE(f.window->preview()->background().size(), QSize(120, 80));
        QVERIFY(f.window->pageTabs()->isEnabled());
        QVERIFY(f.window->elementTabs()->isEnabled());
        // The dialog closes through the event loop and may remain as a hidden child for a while,
        // so the test waits until none is visible.
        QTRY_VERIFY(!visibleChild<FormNew>(f.window, QStringLiteral("FormNew")));
        // The new package is the one being edited.
        f.show(6, 1);
        QCOMPARE(f.side()->fileLabel(0)->text(), QStringLiteral("green"));
        QCOMPARE(f.side()->author()->text(), QStringLiteral("green"));
        // setText emits textChanged but not textEdited, so saving must also follow text set by
        // code. Reading green's own set.ini proves that the editor no longer writes to the skin
        // open before.
        f.side()->author()->setText(QStringLiteral("Ann"));
        QCOMPARE(readLines(folder + QStringLiteral("set.ini")).value_or(QStringList()).value(75),
                 QStringLiteral("Ann"));
    }
};

// The tests need a QApplication, which this main creates. The moc include must follow the class,
// because it holds the meta-object code for it.
QTEST_MAIN(TestPictureEditing)
#include "test_pictureediting.moc"
