// The new-skin dialog, driven as a user would: typing, the real file dialog,
// the buttons, the message box.
#include "skin-editor/formnew.h"

#include "skin-editor/choosers.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/stagedfolder.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;
using namespace kirimo;

namespace {

// Drives the new-skin dialog through its real widgets while Host stands in for the editor, giving
// the dialog its starting data and recording what comes back. Fixture stages a program folder,
// fills the host's model, writes a picture and shows the dialog. Its helpers click, type and
// choose files by object name. A successful ＯＫ goes through the package writer to openNewSkin, so
// the tests check the recorded result against the files on disk. A refusal ends in a message box
// with the counter still at zero. One test skips the dialog and calls the package and picture
// functions directly.
struct Host : NewSkinHost {
    QString root;
    SkinModel model;
    QString previousFolder;
    int opened = 0;
    NewSkinResult created;
    QString name, source;

    // The second and third fields are left empty for the dialog to fill; the direct
    // createSkinPackage call below passes a name and a picture path in the same positions.
    NewSkinRequest newSkinBasis() const override { return {root, {}, {}, model, previousFolder, {}}; }
    void openNewSkin(const NewSkinResult &r, const QString &n, const QString &s) override
    {
        // Counted, not just flagged, so a test can tell a refusal (0) from a single creation (1)
        // and would notice a second call.
        ++opened;
        created = r;
        name = n;
        source = s;
    }
};

// Typed as a user types: ASCII key by key, other text as an input method
// commits it.
void type(QWidget *w, const QString &text)
{
    // Empty text counts as ASCII and then sends no keys, which is how the rows without a name
    // leave the box untouched. One character outside ASCII sends the whole text down the input
    // method path: "新作" arrives as a single commit, because keyClicks can only carry Latin-1
    // characters.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(w, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

struct Fixture {
    StagedFolder program;
    Host host;
    QPointer<FormNew> dialog;
    // Built from program.path(), so it must stay declared after program; members are initialised
    // in declaration order.
    QString picture = program.path() + QStringLiteral("/pictures/空.bmp");
    Fixture()
    {
        host.root = program.skinRoot();
        host.model.skinS[TextColour] = QString::number(kSystemButtonText);
        host.model.skinS[BackgroundColour] = QString::number(kSystemButtonFace);
        writeFile(picture, bmpBytes(Qt::cyan, 40, 30));
        // The dialog has no parent, so the fixture owns it, and it keeps a pointer to host. The
        // QPointer turns null when a closed dialog is deleted, which the tests use to see that it
        // has gone.
        dialog = new FormNew(&host);
        dialog->showCentred();
    }
    // Runs before the members are destroyed, so the dialog goes while host and the staged folder
    // still exist. If the dialog has already deleted itself the pointer is null and delete does
    // nothing.
    ~Fixture() { delete dialog.data(); }
    template<typename W>
    W *child(const char *name) const
    {
        return dialog->findChild<W *>(QLatin1String(name));
    }
    QLineEdit *name() const { return child<QLineEdit>("TexNane"); }
    QLabel *pictureLabel() const { return child<QLabel>("Label4"); }
    void click(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // Works only because the file dialog is shown without a nested event loop: the click returns
    // while it is still open. Gives null if none is visible, so callers check the result before
    // using it.
    QFileDialog *openFileDialog() const
    {
        click("Command1");
        // A dialog closed before waits for its deletion: take the shown one.
        for (QFileDialog *fd : dialog->findChildren<QFileDialog *>(QLatin1String(kPictureDialogName))) {
            if (fd->isVisible())
                return fd;
        }
        return nullptr;
    }
    // A failing QVERIFY in here returns from this helper only; the calling test is marked as
    // failed but runs on.
    void choose(const QString &path) const
    {
        QFileDialog *fd = openFileDialog();
        QVERIFY(fd);
        fd->selectFile(path);
        // The cast is needed because accept is protected in QFileDialog but public in QDialog; the
        // call is virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(fd)->accept(); // as the "開く" button does
    }
    // The open message box's text (and title), then closes it.
    QString takeMessage(QString *title = nullptr) const
    {
        // No visible box gives an empty string and leaves title untouched, so a test can also use
        // this to show that nothing was reported.
        QMessageBox *box = nullptr;
        for (QMessageBox *b : dialog->findChildren<QMessageBox *>(QStringLiteral("MsgBox")))
            box = b->isVisible() ? b : box;
        if (!box)
            return {};
        // Text and title are read before the click, since the click closes the box and may lead to
        // its deletion.
        const QString text = box->text();
        if (title)
            *title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
        return text;
    }
    // The staged folder starts without skins, so an empty list means that nothing was created. A
    // folder without set.ini is listed too, so a half-made package would show.
    QStringList skins() const { return listSkins(program.skinRoot()); }
};

} // namespace

class TestFormNew : public QObject
{
    Q_OBJECT
private slots:
    // A 40-byte GIF of 4096 x 4096 gave a 4098 x 4098 window: a background
    // larger than the screen is refused, with the reason, before anything
    // is written.
    void backgroundLargerThanTheScreenIsRefused()
    {
        StagedFolder program{QStringLiteral("big background")};
        const QString root = program.skinRoot();
        const QString bg = program.path() + QStringLiteral("/pictures/back.gif");
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // The width fits exactly and only the height is too large, so one side over the limit must
        // be enough. On a 1920 x 1080 screen the GIF declares 1920 x 1180.
        QVERIFY(writeFile(bg, gifDeclaring(screen.width(), screen.height() + 100)));
        const NewSkinResult r = createSkinPackage({root, QStringLiteral("big"), bg, SkinModel{}, {}, {}});
        QCOMPARE(r.outcome, NewSkinResult::Refused);
        QVERIFY2(r.message.contains(QStringLiteral("画面")), qPrintable(r.message));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("big")));
        // The same picture is put to the planner used for single pictures: refused for the
        // background slot, ready for slot 4 below. The size limit therefore depends on the slot
        // and not on the file.
        const PicturePlan plan = planPicture(bg, SkinModel{}, kBackPictureSlot, root, QString());
        QCOMPARE(plan.kind, PicturePlan::Refused);
        QVERIFY(plan.message.contains(QStringLiteral("画面")));
        // As a button it is only a picture.
        QCOMPARE(planPicture(bg, SkinModel{}, 4, root, QString()).kind, PicturePlan::Ready);
    }
    void window()
    {
        Fixture f;
        QCOMPARE(f.dialog->windowTitle(), QStringLiteral("新規スキン"));
        QVERIFY(!f.dialog->isModal());
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(f.dialog->minimumSize(), f.dialog->maximumSize());
        QVERIFY(!(f.dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(f.child<QPushButton>("Command1")->text(), QStringLiteral("参照"));
        QCOMPARE(f.child<QPushButton>("Command3")->text(), QStringLiteral("ＯＫ"));
        QCOMPARE(f.child<QPushButton>("Command2")->text(), QStringLiteral("Cancel"));
        QVERIFY(f.pictureLabel()->text().isEmpty());
        QFileDialog *fd = f.openFileDialog();
        QVERIFY(fd);
        // The tests reach into the file dialog's child widgets, which exist only in Qt's own
        // version of it.
        QVERIFY(fd->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(fd->nameFilters(), QStringList{QStringLiteral("画像ファイル (*.bmp *.gif *.jpg)")});
        fd->reject();
    }

    // The dialog opens where the last picture was chosen, also after a new
    // start (the folder is kept in the config folder, not in memory), and
    // offers the skin folder in its side bar.
    void fileDialogRemembersItsFolder()
    {
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Set before the dialog exists, so the remembered folder is read from and written to the
        // temporary folder, and the user's own settings play no part.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        Fixture f;
        offerSkinFolderForPictures(f.host.root);
        QFileDialog *fd = f.openFileDialog();
        QVERIFY(fd);
        // With nothing remembered yet the dialog starts in the home folder. Canonical paths are
        // compared because either side may go through a symbolic link.
        QCOMPARE(QDir(fd->directory()).canonicalPath(), QDir::home().canonicalPath());
        QVERIFY(fd->sidebarUrls().contains(QUrl::fromLocalFile(QDir::cleanPath(f.host.root))));
        fd->reject();
        f.choose(f.picture);
        QVERIFY(QFileInfo::exists(config.path() + QStringLiteral("/kirimo/tailora.ini")));
        fd = f.openFileDialog();
        QVERIFY(fd);
        QCOMPARE(QDir(fd->directory()).canonicalPath(), QFileInfo(f.picture).dir().canonicalPath());
        fd->reject();
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // The file dialog lists the three kinds of picture, whatever the case of
    // their names, and nothing else.
    void fileDialogFilter()
    {
        Fixture f;
        const QString folder = f.program.path() + QStringLiteral("/pictures/");
        // All five files hold the same BMP bytes, so only their names can decide what is listed.
        // Three match the filter, and with the fixture's 空.bmp the view must show four.
        for (const char *name : {"a.bmp", "b.GIF", "c.jpg", "d.png", "e.txt"})
            writeFile(folder + QLatin1String(name), bmpBytes(Qt::red));
        QFileDialog *fd = f.openFileDialog();
        QVERIFY(fd);
        fd->setDirectory(folder);
        auto *view = fd->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        QVERIFY(view);
        QStringList shown;
        // The file system model fills in the background, so the lambda collects the names afresh
        // on each try until there are four. The root index is read again each time as well,
        // because one taken too early could belong to the previous folder.
        QTRY_VERIFY((shown =
                         [&] {
                             QStringList names;
                             const QModelIndex root = view->rootIndex();
                             for (int r = 0; r < view->model()->rowCount(root); ++r)
                                 names.append(view->model()->index(r, 0, root).data().toString());
                             names.sort();
                             return names;
                         }())
                        .size()
                    == 4);
        QCOMPARE(shown, (QStringList{"a.bmp", "b.GIF", "c.jpg", "空.bmp"}));
        fd->reject();
    }

    void browse()
    {
        Fixture f;
        f.choose(f.picture);
        QCOMPARE(f.pictureLabel()->text(), QStringLiteral("空.bmp"));
        // The label shows the bare name while the dialog keeps the full path, which is needed
        // later to copy the file.
        QCOMPARE(f.dialog->picturePath(), f.picture);
        // A cancelled choice changes neither.
        QFileDialog *fd = f.openFileDialog();
        QVERIFY(fd);
        fd->reject();
        QCOMPARE(f.pictureLabel()->text(), QStringLiteral("空.bmp"));
        QCOMPARE(f.dialog->picturePath(), f.picture);
        // Nor does a file that is not a picture; the user is told.
        const QString text = f.program.path() + QStringLiteral("/pictures/readme.bmp");
        // The name passes the filter, so only a look at the content can refuse this file.
        writeFile(text, "plain text");
        f.choose(text);
        QVERIFY(f.takeMessage().contains(QStringLiteral("readme.bmp")));
        QCOMPARE(f.pictureLabel()->text(), QStringLiteral("空.bmp"));
    }

    void missingInput_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("neither") << "" << false;
        QTest::newRow("name only") << "blue" << false;
        QTest::newRow("picture only") << "" << true;
        // clang-format on
    }
    void missingInput()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        Fixture f;
        type(f.name(), name);
        if (picture)
            f.choose(f.picture);
        // All three rows must give the same message. The fourth combination, both given, is the
        // success case in okCreatesAndCloses.
        f.click("Command3");
        QString title;
        QCOMPARE(f.takeMessage(&title), QStringLiteral("スキン名と背景画象は指定してください"));
        QCOMPARE(title, QStringLiteral("None"));
        QVERIFY(f.skins().isEmpty());
        // The pointer is tested first, because a dialog that had closed might already be deleted.
        QVERIFY(f.dialog && f.dialog->isVisible());
        QCOMPARE(f.name()->text(), name);
        QCOMPARE(f.host.opened, 0);
    }

    // Names that cannot be a skin folder, and a folder that exists: told,
    // dialog left open with what was typed, nothing written.
    void refusedNames_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        // Only a fragment of the message, enough to tell the four reasons apart without fixing the
        // whole wording.
        QTest::addColumn<QString>("told");
        QTest::newRow("blanks") << "  " << "空白";
        QTest::newRow("slash") << "../up" << "使えません";
        QTest::newRow("hidden") << ".x" << "「.」";
        QTest::newRow("exists") << "blue" << "すでにあります";
        // clang-format on
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        Fixture f;
        // The skin "blue" exists in every row, not just in "exists", so the listing must come out
        // as exactly this one name. Its odd content would show an overwrite.
        const QString existing = f.program.skinRoot() + QStringLiteral("blue/set.ini");
        writeFile(existing, "old\r\n");
        type(f.name(), name);
        // A picture is given so that the missing-input message cannot answer first; only the name
        // is left to be refused.
        f.choose(f.picture);
        f.click("Command3");
        const QString message = f.takeMessage();
        QVERIFY2(message.contains(told), qPrintable(message));
        QCOMPARE(f.skins(), QStringList{QStringLiteral("blue")});
        QCOMPARE(fileBytes(existing), QByteArray("old\r\n"));
        QVERIFY(f.dialog && f.dialog->isVisible());
        QCOMPARE(f.name()->text(), name);
        QCOMPARE(f.host.opened, 0);
    }

    void okCreatesAndCloses()
    {
        Fixture f;
        type(f.name(), QStringLiteral("新作"));
        f.choose(f.picture);
        f.click("Command3");
        // An empty result means no message box was open, so success is silent.
        QCOMPARE(f.takeMessage(), QString());
        QCOMPARE(f.host.opened, 1);
        QCOMPARE(f.host.name, QStringLiteral("新作"));
        QCOMPARE(f.host.source, f.picture);
        QCOMPARE(f.host.created.model.backPicture, QStringLiteral("空.bmp"));
        const QString folder = f.program.skinRoot() + QStringLiteral("新作/");
        QCOMPARE(fileBytes(folder + QStringLiteral("空.bmp")), fileBytes(f.picture));
        SkinModel written;
        // Reads set.ini back from disk, to show that the model handed to the host is the one that
        // was written.
        QVERIFY(loadSkin(folder + QStringLiteral("set.ini"), written));
        QCOMPARE(written, f.host.created.model);
        // The dialog is deleted from the event loop, so this has to wait; the checks above hold as
        // soon as the click returns.
        QTRY_VERIFY(f.dialog.isNull());
    }

    // Enter in the name box is OK.
    void enterIsOk()
    {
        Fixture f;
        // The picture comes first so that the form is complete when Return is pressed in the name
        // box.
        f.choose(f.picture);
        type(f.name(), QStringLiteral("enter"));
        QTest::keyClick(f.name(), Qt::Key_Return);
        QCOMPARE(f.host.opened, 1);
    }

    void cancelCloses()
    {
        Fixture f;
        // Name and picture are both valid, so only the Cancel button can be the reason that
        // nothing is created.
        type(f.name(), QStringLiteral("never"));
        f.choose(f.picture);
        f.click("Command2");
        QTRY_VERIFY(f.dialog.isNull());
        QVERIFY(f.skins().isEmpty());
        QCOMPARE(f.host.opened, 0);
    }
};

// Supplies a main with the QApplication that widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFormNew)
#include "test_formnew.moc"
