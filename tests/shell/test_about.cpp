// The About panel: its text for a skin with and without an author, and the
// help file opened by the icon (only the icon) with its whole path, blanks
// and all. The help launcher: our own window when no viewer shows the file
// (and only then), and a message when the help file cannot be read.

#include "scheduler/common/appcontext.h"
#include "scheduler/shell/aboutpanel.h"
#include "shared/help/helplauncher.h"
#include "shared/ui/helpwindow.h"
#include "shared/ui/notify.h"
#include "tests/support/fakeviewer.h"
#include "tests/support/stagedfolder.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

class TestAbout : public QObject
{
    Q_OBJECT

    static void writeHelp(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void aboutText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("author") << "abc" << "Skin/abc";
        QTest::newRow("no author") << "" << "Skin/";
        QTest::newRow("author with blanks") << "山田 太郎" << "Skin/山田 太郎";
        // clang-format on
    }

    void aboutText()
    {
        QFETCH(QString, author);
        QFETCH(QString, lastLine);

        AppContext ctx;
        ctx.skin.skinS[Author] = author;
        QWidget window;
        AboutPanel panel(&window, ctx);
        panel.fill();
        auto *label = window.findChild<QLabel *>("LabAbo");
        QVERIFY(label);
        const QString text = label->property("crText").toString();
        QVERIFY(!text.contains('\n'));
        const QStringList lines = text.split('\r');
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(0), QString("Kirimo"));
        QCOMPARE(lines.at(1), QString("Ver.2.00"));
        QVERIFY(lines.at(3).startsWith("E-Mail : "));
        QCOMPARE(lines.at(4), QString());
        QCOMPARE(lines.at(6), QString());
        QCOMPARE(lines.at(7), lastLine);
        // Sized to its text: every line fits.
        for (const QString &l : lines)
            QVERIFY(label->fontMetrics().horizontalAdvance(l) <= label->width());
    }

    // At start-up the panel is filled once it is first shown, by whichever of
    // its two controls shows first, before either paints.
    void filledWhenFirstShown_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("text first") << "LabAbo";
        QTest::newRow("icon first") << "Picabo";
    }

    void filledWhenFirstShown()
    {
        QFETCH(QString, first);
        AppContext ctx;
        ctx.skin.skinS[Author] = QStringLiteral("作者");
        QWidget window;
        AboutPanel panel(&window, ctx);
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        panel.setIcon(QIcon(icon));
        panel.fillWhenShown();
        window.show();
        auto *picture = window.findChild<QLabel *>("Picabo");
        auto *text = window.findChild<QLabel *>("LabAbo");
        QVERIFY(text->text().isEmpty());
        QVERIFY(picture->pixmap().isNull());

        window.findChild<QLabel *>(first)->show();
        QVERIFY(text->text().endsWith(QStringLiteral("Skin/作者")));
        QCOMPARE(picture->size(), QSize(32, 32));
        // Shown again later, nothing is laid out anew.
        text->setText(QStringLiteral("x"));
        text->hide();
        text->show();
        QCOMPARE(text->text(), QStringLiteral("x"));
    }

    void iconOpensHelpWithTheWholePath()
    {
        FakeTextViewer viewer;
        StagedFolder folder(QStringLiteral("Kirimo program  folder"));
        writeHelp(folder.path() + "/ヘルプ.txt", "help\n");
        AppContext ctx;
        ctx.shippedFolder = folder.path();
        QWidget window;
        AboutPanel panel(&window, ctx);
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        panel.setIcon(QIcon(icon));
        panel.fill();
        window.resize(300, 200);
        window.show();
        auto *picture = window.findChild<QLabel *>("Picabo");
        auto *text = window.findChild<QLabel *>("LabAbo");
        picture->move(10, 10);
        text->move(10, 60);
        picture->show();
        text->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(picture->size(), QSize(32, 32));

        QTest::mouseClick(text, Qt::LeftButton);
        QTest::mouseClick(picture, Qt::LeftButton);
        const QStringList once{folder.path() + "/ヘルプ.txt"};
        QCOMPARE(viewer.paths(), once);
        QTest::qWait(300); // a stray second start would show by now
        QCOMPARE(viewer.paths(), once);
        // A viewer showed it: no window of our own.
        QVERIFY(!helpWindow(once.first()));

        // Every click asks for the file again.
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(viewer.paths(), once + once);
    }

    // Our own window shows the file when no viewer did, and only then.
    void ownWindowWhenNoViewerShowsIt_data()
    {
        // clang-format off
        QTest::addColumn<QString>("viewer"); // what the viewer answers
        QTest::newRow("a viewer shows it") << "editor";
        QTest::newRow("no viewer could") << "";
        // clang-format on
    }

    void ownWindowWhenNoViewerShowsIt()
    {
        QFETCH(QString, viewer);
        FakeTextViewer fake(viewer);
        QTemporaryDir dir;
        const QString help = dir.filePath("ヘルプ 2.txt");
        writeHelp(help, "一行目\r\n二行目\n");

        HelpLauncher *launcher = HelpLauncher::open(help, "ヘルプ 2.txt");
        QVERIFY(launcher);
        QSignalSpy shown(launcher, &HelpLauncher::shown);
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.first().first().toString(), viewer);
        QCOMPARE(fake.paths(), QStringList{help});

        QPointer<QWidget> own = helpWindow(help);
        QCOMPARE(bool(own), viewer.isEmpty());
        if (own) {
            QVERIFY(own->isVisible());
            QCOMPARE(own->windowTitle(), QString("ヘルプ 2.txt"));
            auto *text = own->findChild<QPlainTextEdit *>("HelpText");
            QVERIFY(text && text->isReadOnly());
            QCOMPARE(text->toPlainText(), QString("一行目\n二行目\n"));
            // Asked again, the same window comes to the front.
            HelpLauncher *again = HelpLauncher::open(help, "ヘルプ 2.txt");
            QSignalSpy second(again, &HelpLauncher::shown);
            QVERIFY(second.wait(5000));
            QCOMPARE(helpWindow(help), own.data());
            delete own.data();
        }
    }

    void ownWindowReadsCodePage932Too()
    {
        FakeTextViewer noViewer(QString{});
        QTemporaryDir dir;
        const QString help = dir.filePath("sjis.txt");
        writeHelp(help, QByteArray("\x83\x77\x83\x8b\x83\x76\r\n")); // ヘルプ in code page 932
        HelpLauncher *launcher = HelpLauncher::open(help, "sjis.txt");
        QSignalSpy shown(launcher, &HelpLauncher::shown);
        QVERIFY(shown.wait(5000));
        QPointer<QWidget> own = helpWindow(help);
        QVERIFY(own);
        QCOMPARE(own->findChild<QPlainTextEdit *>("HelpText")->toPlainText(), QString("ヘルプ\n"));
        delete own.data();
    }

    void missingHelpFileIsToldAndNothingStarts()
    {
        FakeTextViewer viewer;
        QTemporaryDir dir;
        QStringList notices;
        setNotifySink([&](const QString &m) { notices.append(m); });
        const QString help = dir.filePath("ヘルプ.txt");
        QVERIFY(!HelpLauncher::open(help, "ヘルプ.txt"));
        QTest::qWait(300);
        setNotifySink(nullptr);
        QCOMPARE(viewer.paths(), QStringList());
        QVERIFY(!helpWindow(help));
        QCOMPARE(notices.size(), 1);
        // In Japanese, the system's reason on a line of its own.
        const QStringList lines = notices.first().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.first().startsWith("ヘルプファイル"));
        QVERIFY(lines.first().contains(QDir::toNativeSeparators(help)));
        QVERIFY(!lines.last().isEmpty());
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
