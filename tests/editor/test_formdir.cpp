// The open-skin dialog: the listing, Open with and without a row, a package
// that cannot be read, Cancel, a second skin over the first, and pictures
// that cannot be loaded.

#include "skin-editor/formdir.h"
#include "skin-editor/preview.h"
#include "skin-editor/sidewidgets.h"
#include "tests/editor/editorfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

class TestFormdir : public QObject
{
    Q_OBJECT
    FakeClock clock{editorTestTime()};

private slots:

    void dialogListsThePackages()
    {
        EditorFixture f;
        writePackage(f.folder, QStringLiteral("A"), distinctModel());
        writePackage(f.folder, QStringLiteral("B"), distinctModel());
        QDir().mkpath(f.folder.skinRoot() + QStringLiteral(".hidden"));
        QDir().mkpath(f.folder.skinRoot() + QStringLiteral("no ini"));
        writeLines(f.folder.skinRoot() + QStringLiteral("plain.txt"), {QStringLiteral("x")});
        Formmein &w = f.start();
        w.show();
        Formdir *d = w.showOpenDialog();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(w.showOpenDialog(), d); // one instance
        QCOMPARE(d->windowTitle(), QStringLiteral("フォルダを開く"));
        QVERIFY(!d->isModal());
        auto *list = d->findChild<QListWidget *>("List1");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        QCOMPARE(rows, listSkins(f.folder.skinRoot()));
        rows.sort();
        QCOMPARE(rows, (QStringList{"A", "B", "no ini"}));
        QVERIFY(list->selectedItems().isEmpty());

        // Open without a selection does nothing.
        QTest::mouseClick(d->findChild<QPushButton *>("ComOpen"), Qt::LeftButton);
        QVERIFY(d->isVisible());
        QVERIFY(!w.model().hasSkin());

        // A folder without set.ini: told, the dialog stays, nothing opened.
        list->setCurrentRow(int(listSkins(f.folder.skinRoot()).indexOf(QStringLiteral("no ini"))));
        QTest::mouseClick(d->findChild<QPushButton *>("ComOpen"), Qt::LeftButton);
        QVERIFY(d->isVisible());
        QVERIFY(!w.model().hasSkin());
        QCOMPARE(f.told.size(), 1);
        QVERIFY(!w.pageTabs()->isEnabled());

        // A double click on a row opens it and closes the dialog.
        const int b = int(listSkins(f.folder.skinRoot()).indexOf(QStringLiteral("B")));
        QListWidgetItem *item = list->item(b);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!w.openDialog());
        QCOMPARE(w.model().skinName(), QStringLiteral("B\\"));
        QVERIFY(w.pageTabs()->isEnabled() && w.elementTabs()->isEnabled());
    }

    void cancelLeavesTheModel()
    {
        EditorFixture f;
        writePackage(f.folder, QStringLiteral("A"), distinctModel());
        Formmein &w = f.start();
        w.show();
        const SkinModel before = w.model().skin();
        Formdir *d = w.showOpenDialog();
        d->findChild<QListWidget *>("List1")->setCurrentRow(0);
        QTest::mouseClick(d->findChild<QPushButton *>("ComCan"), Qt::LeftButton);
        QTRY_VERIFY(!w.openDialog());
        QCOMPARE(w.model().skin(), before);
        QVERIFY(!w.model().hasSkin());
    }

    void secondSkinLeavesNothingOfTheFirst()
    {
        EditorFixture f;
        SkinModel a = fullModel(QStringLiteral("a"));
        a.skinS[TrayIconPicture] = QStringLiteral("tray.bmp");
        writePackage(f.folder, QStringLiteral("A"), a);
        SkinModel b = fullModel(QStringLiteral("b"));
        b.skinS[7].clear(); // no selected picture for the ToDo button
        b.skinS[1].clear(); // no pressed picture for the minimise button
        writePackage(f.folder, QStringLiteral("B"), b, Qt::darkRed);
        Formmein &w = f.start();
        w.show();
        QVERIFY(w.openSkin(QStringLiteral("A")));
        // The ToDo page, where Kirimo shows that button's selected picture.
        clickTab(w.pageTabs(), 1);
        QVERIFY(!f.find("Pic(3)")->isHidden());
        QCOMPARE(f.find<QLabel>("Picabo")->pixmap().size(), QSize(40 + TrayIconPicture, 18));
        QVERIFY(w.openSkin(QStringLiteral("B")));
        QVERIFY(f.find("Pic(3)")->isHidden());
        QVERIFY(f.find("Pic(11)")->isHidden());
        QVERIFY(!f.find("Pic(2)")->isHidden());
        // The program's own icon for an empty tray icon slot.
        QCOMPARE(f.find<QLabel>("Picabo")->pixmap().toImage(), w.programPicture().toImage());
        QCOMPARE(f.find<QLabel>("Imageico")->pixmap().toImage(), w.programPicture().toImage());
        QCOMPARE(w.preview()->background().toImage().pixelColor(5, 5), QColor(Qt::darkRed));
        // B's file keeps its empty slots.
        const QList<QByteArray> lines = fileBytes(f.setIni(QStringLiteral("B"))).split('\n');
        QCOMPARE(lines.at(57 + 7), QByteArray("\r"));
        QCOMPARE(lines.at(57 + 15), QByteArray("\r"));
    }

    void picturesThatCannotBeLoaded()
    {
        EditorFixture f;
        SkinModel m = fullModel();
        m.skinS[4] = QStringLiteral("../outside.bmp");
        m.skinS[5] = QStringLiteral("sub/inner.bmp");
        m.skinS[6] = QStringLiteral("/tmp/absolute.bmp");
        m.skinS[8] = QStringLiteral("missing.bmp");
        m.skinS[TrayIconPicture] = QStringLiteral("../tray.bmp");
        writePackage(f.folder, QStringLiteral("A"), m);
        QFile::remove(f.folder.skinRoot() + QStringLiteral("A/missing.bmp"));
        // The file beside the package must never be looked at.
        writePicture(f.folder.skinRoot() + QStringLiteral("outside.bmp"), QSize(70, 30), Qt::blue);
        Formmein &w = f.start();
        w.show();
        QVERIFY(w.openSkin(QStringLiteral("A")));
        for (int i : {0, 1, 2, 4}) {
            auto *pic = f.find<QLabel>(QStringLiteral("Pic(%1)").arg(i));
            QVERIFY2(!pic->isHidden(), qPrintable(pic->objectName()));
            QVERIFY(pic->pixmap().isNull());
            QCOMPARE(pic->size(), QSize(24, 24)); // an outlined box at its place
            QCOMPARE(pic->pos(), QPoint(3 + 5 * (36 + 2 * i), 3 + 5 * (37 + 2 * i)));
        }
        QVERIFY(f.find<IconBox>("Imageico")->showsMissing());
        QCOMPARE(f.find<QLabel>("Picabo")->pixmap().toImage(), w.programPicture().toImage());
        // The names stay as the package has them.
        choose(w, 1, 1);
        QCOMPARE(w.model().skin().skinS[4], QStringLiteral("../outside.bmp"));
        QCOMPARE(fileBytes(f.setIni(QStringLiteral("A"))), skinFileBytes(w.model().skin()));
    }
};

QTEST_MAIN(TestFormdir)
#include "test_formdir.moc"
