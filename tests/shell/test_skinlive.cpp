// Kirimo follows the skin in use while its author edits it, and shows a skin
// for one run when Tailora asks ("Kirimoで試す"): the data, the panel and the
// window's place stay; Yomelo.ini is never touched; a name that is not a
// package the skin root lists is refused.

#include "scheduler/shell/mainwindow.h"
#include "scheduler/shell/skinwatch.h"
#include "shared/ui/notify.h"
#include "tests/support/fakeclock.h"
#include "tests/support/filebytes.h"
#include "tests/support/startedkirimo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {} // namespace

class TestSkinLive : public QObject
{
    Q_OBJECT
    FakeClock clock{QDateTime(QDate(2002, 2, 10), QTime(10, 15, 0))};
    QStringList told;

private slots:
    void init()
    {
        told.clear();
        setNotifySink([this](const QString &m) { told << m; });
    }
    void cleanup() { setNotifySink(nullptr); }

    void followsTheSkinInUse()
    {
        StartedKirimo k;
        QVERIFY(k.folder.copyFromStage(QStringLiteral("skin/Standard")));
        k.writeSettings(QStringLiteral("Standard"));
        k.folder.writeData(QStringLiteral("ToDo.dat"), QByteArray("牛乳\r\n卵\r\n"));
        Formsukejyuru &w = k.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.switchPanel(Formsukejyuru::Todo);
        w.move(40, 30);
        const QPoint at = w.pos();
        auto *open = w.findChild<QListView *>(QStringLiteral("ListToDomi"));
        QCOMPARE(open->model()->rowCount(), 2);
        auto *watch = w.findChild<SkinWatch *>();
        QVERIFY(watch);
        QSignalSpy reloads(watch, &SkinWatch::changed);

        // Ten saves 15 ms apart, as while an author types: the last one is
        // shown, after at most one reload per interval.
        const QString setIni = k.folder.skinRoot() + QStringLiteral("Standard/set.ini");
        SkinModel m = w.context().skin;
        QElapsedTimer span;
        span.start();
        for (int i = 1; i <= 10; ++i) {
            m.skinXY[16] = qint16(10 + i); // the open ToDo list's x
            QVERIFY(saveSkin(setIni, m));
            QTest::qWait(15);
        }
        QTRY_COMPARE(open->x(), 20);
        const qint64 spent = span.elapsed();
        QTest::qWait(2 * SkinWatch::kIntervalMs);
        QVERIFY2(reloads.size() >= 1 && reloads.size() <= 1 + spent / SkinWatch::kIntervalMs + 1,
                 qPrintable(QStringLiteral("%1 reloads in %2 ms").arg(reloads.size()).arg(spent)));
        QCOMPARE(w.context().skin, m);
        QCOMPARE(w.pos(), at);
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Todo));
        QCOMPARE(open->model()->rowCount(), 2);
        QVERIFY(open->isVisible());

        // A picture replaced under its name is seen too.
        const QString back = k.folder.skinRoot() + QStringLiteral("Standard/") + m.backPicture;
        QImage wide(400, 300, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(back + QStringLiteral(".new"), "BMP"));
        QVERIFY(QFile::remove(back) && QFile::rename(back + QStringLiteral(".new"), back));
        QTRY_COMPARE(w.width(), 402);

        // A set.ini that cannot be used (no background) leaves the skin shown.
        SkinModel broken = m;
        broken.backPicture = QStringLiteral("none.bmp");
        const int beforeBroken = int(reloads.size());
        QVERIFY(saveSkin(setIni, broken));
        QTRY_VERIFY(reloads.size() > beforeBroken);
        QTest::qWait(2 * SkinWatch::kIntervalMs);
        QCOMPARE(w.context().skin, m);
        QVERIFY(told.isEmpty());
    }

    // The watch is set up after the first frame: a save made between the
    // reading of the skin and then is shown all the same.
    void seesWhatChangedWhileStarting()
    {
        StartedKirimo k;
        QVERIFY(k.folder.copyFromStage(QStringLiteral("skin/Standard")));
        k.writeSettings(QStringLiteral("Standard"));
        Formsukejyuru &w = k.start();
        SkinModel m = w.context().skin;
        m.skinXY[16] = qint16(m.skinXY[16] + 7); // the open ToDo list's x
        QVERIFY(saveSkin(k.folder.skinRoot() + QStringLiteral("Standard/set.ini"), m));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(w.context().skin, m);
        QCOMPARE(w.findChild<QListView *>(QStringLiteral("ListToDomi"))->x(), m.skinXY[16]);
        QVERIFY(told.isEmpty());
    }

    void trySkin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("another package") << QStringLiteral("Night") << true;
        QTest::newRow("not there") << QStringLiteral("Nothing") << false;
        QTest::newRow("a folder part") << QStringLiteral("../skin/Night") << false;
        QTest::newRow("absolute") << QStringLiteral("/tmp") << false;
        QTest::newRow("a link to a package") << QStringLiteral("Link") << false;
        QTest::newRow("a folder without set.ini") << QStringLiteral("Empty") << false;
        QTest::newRow("a hidden folder") << QStringLiteral(".Night") << false;
        QTest::newRow("a file") << QStringLiteral("readme.txt") << false;
    }
    void trySkin()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        StartedKirimo k;
        QVERIFY(k.folder.copyFromStage(QStringLiteral("skin/Standard")));
        QVERIFY(k.folder.copyFromStage(QStringLiteral("skin/Night")));
        const QString root = k.folder.skinRoot();
        QVERIFY(QFile::link(root + QStringLiteral("Night"), root + QStringLiteral("Link")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("Empty")));
        QVERIFY(copyTree(root + QStringLiteral("Night"), root + QStringLiteral(".Night")));
        QFile(root + QStringLiteral("readme.txt")).open(QIODevice::WriteOnly);
        k.writeSettings(QStringLiteral("Standard"));
        const QByteArray settings = k.folder.readData(QStringLiteral("Yomelo.ini"));
        Formsukejyuru &w = k.start();
        const SkinModel before = w.context().skin;

        QCOMPARE(w.trySkin(name), shown);
        QCOMPARE(w.context().skinName, shown ? name + QLatin1Char('\\') : QStringLiteral("Standard\\"));
        QCOMPARE(told.size(), shown ? 0 : 1);
        if (!shown)
            QCOMPARE(w.context().skin, before);
        QCOMPARE(k.folder.readData(QStringLiteral("Yomelo.ini")), settings);
        w.shutDown(false);
        QCOMPARE(k.folder.readData(QStringLiteral("Yomelo.ini")), settings);
        QCOMPARE(fileBytes(root + QStringLiteral("Night/set.ini")).size() > 0, true);
    }
};

QTEST_MAIN(TestSkinLive)
#include "test_skinlive.moc"
