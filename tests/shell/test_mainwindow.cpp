#include "mainwindow.h"
#include "clock.h"
#include "fonts.h"
#include "notify.h"
#include "picturebutton.h"
#include "schedulebook.h"
#include "skinapply.h"
#include "stagedfolder.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace kirimo;
using kirimo::test::StagedFolder;

namespace {

class FixedClock : public Clock
{
public:
    QDateTime at;
    QDateTime now() const override { return at; }
};

void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "BMP"));
}

// A small skin of the test's own: a 300 x 200 background, pictures for every
// button, and the layout values the cases below look at.
SkinModel writeTestSkin(const StagedFolder &folder, const QString &name = QStringLiteral("テスト"))
{
    const QString dir = folder.skinRoot() + name + QLatin1Char('/');
    QDir().mkpath(dir);
    SkinModel m;
    m.backPicture = QStringLiteral("back.bmp");
    writePicture(dir + m.backPicture, QSize(300, 200), Qt::darkCyan);
    const QStringList pics = {QStringLiteral("min.bmp"), QStringLiteral("minp.bmp"), QStringLiteral("close.bmp"),
                              QStringLiteral("closep.bmp")};
    for (int i = 0; i < 4; ++i) {
        m.skinS[i] = pics[i];
        writePicture(dir + pics[i], QSize(16, 14), i % 2 ? Qt::red : Qt::white);
    }
    for (int i = 0; i < 10; ++i) {
        m.skinS[PanelPictureFirst + i] = QStringLiteral("panel%1.bmp").arg(i);
        writePicture(dir + m.skinS[PanelPictureFirst + i], QSize(40, 18), i % 2 ? Qt::yellow : Qt::gray);
    }
    auto set = [&](int pair, int a, int b) {
        m.skinXY[2 * pair] = qint16(a);
        m.skinXY[2 * pair + 1] = qint16(b);
    };
    set(0, 5, 30);   set(1, 120, 100);  // day list
    set(2, 130, 30); set(3, 150, 40);   // entry
    set(4, 130, 80); set(5, 150, 60);   // memo
    set(6, 10, 20);                     // month display
    set(7, 100, 5);                     // clock
    set(8, 5, 30);   set(9, 140, 150);
    set(10, 150, 30); set(11, 140, 150);
    set(12, 5, 30);  set(13, 200, 150);
    set(14, 30, 40);                    // settings block
    set(15, 40, 100);                   // About block, top first
    set(16, 250, 2); set(17, 270, 2);
    for (int p = 0; p < 5; ++p) {
        set(18 + 2 * p, 5 + 45 * p, 180);
        set(19 + 2 * p, 5 + 45 * p, 180);
    }
    m.skinS[TextColour] = QStringLiteral("255");
    saveSkin(dir + QStringLiteral("set.ini"), m);
    return m;
}

void writeSettings(const StagedFolder &folder, const QString &skin, const QString &hidden = QStringLiteral("0"))
{
    writeLines(folder.dataFolder() + QStringLiteral("Yomelo.ini"),
               {QStringLiteral("ピッ.wav"), skin + QLatin1Char('\\'), hidden, QStringLiteral("0"), QStringLiteral("0")});
}

// A program folder with the test skin in use, and the main window started on it.
struct Started {
    StagedFolder folder;
    bool tray;
    std::unique_ptr<Formsukejyuru> window;
    explicit Started(bool withTray = false, const QString &hidden = QStringLiteral("0")) : tray(withTray)
    {
        writeTestSkin(folder);
        writeSettings(folder, QStringLiteral("テスト"), hidden);
    }
    Formsukejyuru &start()
    {
        window = std::make_unique<Formsukejyuru>(tray);
        window->startUp(folder.path());
        return *window;
    }
};

QPoint posOf(QWidget *window, const char *name)
{
    QWidget *w = window->findChild<QWidget *>(QLatin1String(name));
    return w ? w->pos() : QPoint(-9999, -9999);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    FixedClock clock;
    QStringList told;

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        clock.at = QDateTime(QDate(2001, 5, 23), QTime(11, 0));
        Clock::install(&clock);
        setNotifySink([this](const QString &m) { told << m; });
    }
    void cleanupTestCase() { Clock::install(nullptr); }

    void skinLayout()
    {
        Started s;
        s.folder.writeData(QStringLiteral("ToDo.dat"), encodeCp932(QStringLiteral("牛乳\r\npan\r\n")));
        s.folder.writeData(QStringLiteral("ToDo2.dat"), encodeCp932(QStringLiteral("05/01 10:00 x\r\n")));
        s.folder.writeData(QStringLiteral("Ala.dat"), encodeCp932(QStringLiteral("毎日　 9:05　朝\r\n")));
        Formsukejyuru &w = s.start();
        QVERIFY(w.skinUsable());
        QCOMPARE(w.size(), QSize(302, 202));
        QCOMPARE(w.findChild<QWidget *>("Listhiniti")->geometry(), QRect(5, 30, 120, 100));
        QCOMPARE(w.findChild<QWidget *>("Textsukejyuru")->geometry(), QRect(130, 30, 150, 40));
        QCOMPARE(posOf(&w, "Labeltuki"), QPoint(10, 20));
        QCOMPARE(posOf(&w, "Labelnen"), QPoint(65, 20));
        QCOMPARE(posOf(&w, "UpDowntuki"), QPoint(65, 41));
        QCOMPARE(posOf(&w, "taima"), QPoint(133, 5));
        QCOMPARE(posOf(&w, "Labcon"), QPoint(30, 40));
        QCOMPARE(posOf(&w, "Comoto"), QPoint(30, 50));
        QCOMPARE(posOf(&w, "Comskin"), QPoint(30, 83));
        QCOMPARE(posOf(&w, "Check(0)"), QPoint(30, 116));
        QCOMPARE(posOf(&w, "Check(1)"), QPoint(30, 139));
        QCOMPARE(posOf(&w, "Check(2)"), QPoint(30, 162));
        QCOMPARE(posOf(&w, "Picabo"), QPoint(100, 40));
        QCOMPARE(posOf(&w, "LabAbo"), QPoint(100, 40));
        QCOMPARE(posOf(&w, "Picsyou"), QPoint(250, 2));
        QCOMPARE(w.findChild<QWidget *>("Picsyou")->size(), QSize(16, 14));
        QCOMPARE(w.findChild<QLabel *>("Labeltuki")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Every list was filled from the data folder of this program folder.
        QCOMPARE(w.findChild<QListWidget *>("ListToDomi")->count(), 2);
        QCOMPARE(w.findChild<QListWidget *>("ListToDosumi")->count(), 1);
        QCOMPARE(w.findChild<QListWidget *>("ListAla")->count(), 1);
        // Today's row, entry and memo.
        auto *days = w.findChild<QListWidget *>("Listhiniti");
        QCOMPARE(days->count(), 31);
        QCOMPARE(days->currentRow(), 22);
    }

    void offsetsStayIn16Bits()
    {
        QCOMPARE(offsetPosition(32713, 55), std::optional<int>());
        QCOMPARE(offsetPosition(32712, 55).value(), 32767);
        QCOMPARE(offsetPosition(32000, 55).value(), 32055);
        QCOMPARE(offsetPosition(-40, 55).value(), 15);
    }

    void panelSwitching()
    {
        Started s;
        Formsukejyuru &w = s.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Schedule));
        // Only one selected picture and the shown panel's controls are visible.
        auto visible = [&](const char *name) { return w.findChild<QWidget *>(QLatin1String(name))->isVisible(); };
        QVERIFY(visible("Listhiniti") && visible("taima") && !visible("ListAla") && !visible("Labcon"));
        QVERIFY(visible("PicSu(1)") && !visible("PicTodo(1)"));

        w.switchPanel(Formsukejyuru::Alarm);
        QVERIFY(visible("ListAla") && visible("taima") && !visible("Listhiniti") && visible("PicAla(1)"));
        QVERIFY(!visible("PicSu(1)"));
        QCOMPARE(w.findChild<QWidget *>("Textsukejyuru")->focusPolicy(), Qt::ClickFocus);

        w.switchPanel(Formsukejyuru::Settings);
        QVERIFY(visible("Check(0)") && !visible("Check(1)") && !visible("Check(2)"));

        w.switchPanel(Formsukejyuru::Schedule);
        QVERIFY(visible("taima"));
        QTRY_COMPARE(QApplication::focusWidget(), w.findChild<QWidget *>("Textsukejyuru"));
        QCOMPARE(w.findChild<QWidget *>("Textsukejyuru")->focusPolicy(), Qt::StrongFocus);

        // Clicking the shown panel's own selected picture changes nothing.
        auto *sel = w.findChild<PictureBox *>("PicSu(1)");
        QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Schedule));

        // A click on a normal panel picture switches.
        QTest::mouseClick(w.findChild<PictureBox *>("PicTodo(0)"), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Todo));
        w.shutDown(false);
    }

    void pictureButtonRules_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("inside") << 5 << 5 << true;
        QTest::newRow("left column") << 0 << 5 << false;
        QTest::newRow("top row") << 5 << 0 << false;
        QTest::newRow("last column") << 15 << 5 << true;
    }
    void pictureButtonRules()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, pressed);
        Started s;
        Formsukejyuru &w = s.start();
        auto *b = w.findChild<PictureButton *>("Picdai");
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(x, y));
        QCOMPARE(b->showsPressed(), pressed);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(x, y));
        QCOMPARE(b->showsPressed(), false);
        QCOMPARE(w.isShutDown(), pressed);
    }

    void pressAndLeaveDoesNotClose()
    {
        Started s;
        Formsukejyuru &w = s.start();
        auto *b = w.findChild<PictureButton *>("Picdai");
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent out(QEvent::MouseMove, QPointF(30, 5), b->mapToGlobal(QPointF(30, 5)), Qt::NoButton,
                        Qt::LeftButton, {});
        QApplication::sendEvent(b, &out);
        QVERIFY(!b->showsPressed());
        QMouseEvent back(QEvent::MouseMove, QPointF(6, 6), b->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(b, &back);
        QVERIFY(b->showsPressed());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 5));
        QVERIFY(!w.isShutDown());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(w.isShutDown());
    }

    void minimiseWithoutTrayStaysReachable()
    {
        Started s(false, QStringLiteral("1"));
        Formsukejyuru &w = s.start();
        // Start-minimised is on, but without a notification area the window shows.
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowType(), Qt::Window); // a taskbar entry to come back by
        w.shutDown(false);
    }

    void startsHiddenWithTray()
    {
        Started s(true, QStringLiteral("1"));
        Formsukejyuru &w = s.start();
        QVERIFY(!w.isVisible());
        w.restoreFromTray();
        QVERIFY(w.isVisible());
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        w.minimise();
        QVERIFY(!w.isVisible());
        w.shutDown(false);
    }

    void noSkinStillOpensUsable()
    {
        StagedFolder folder; // no settings file, no skin
        Formsukejyuru w(false);
        w.startUp(folder.path());
        QVERIFY(!w.skinUsable());
        QVERIFY(w.isVisible());
        QVERIFY(w.width() >= 300 && w.height() >= 200);
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
        w.shutDown(false);
    }

    void shutDownSavesOnce()
    {
        Started s;
        Formsukejyuru &w = s.start();
        auto *entry = w.findChild<QWidget *>("Textsukejyuru");
        QTest::keyClicks(entry, QStringLiteral("dentist 3pm"));
        w.shutDown(false);
        const QByteArray month = s.folder.readData(QStringLiteral("2001年5月.dat"));
        QVERIFY(month.contains(encodeCp932(QStringLiteral("23日 dentist 3pm\r\n"))));
        // A second shut-down (the other road) writes nothing again.
        s.folder.removeData(QStringLiteral("2001年5月.dat"));
        w.shutDown(false);
        QVERIFY(!s.folder.hasData(QStringLiteral("2001年5月.dat")));
    }

    void nothingKeptIsToldOnce()
    {
        // No data folder can be written (here: it does not exist, and nothing
        // creates it): one message at start-up, none for the failed saves.
        Started s;
        DataFolders folders = chooseDataFolders(s.folder.path(), true, QString());
        folders.dataFolder = s.folder.path() + QStringLiteral("/missing/データファイル/");
        folders.writable = false;
        told.clear();
        Formsukejyuru w(false);
        w.startUp(s.folder.path(), folders);
        QVERIFY(w.isVisible());
        QVERIFY(!w.skinUsable()); // the settings naming the skin were not readable either
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("保存")));
        QTest::keyClicks(w.findChild<QWidget *>("Textsukejyuru"), QStringLiteral("kept in memory"));
        w.saveNow();
        w.shutDown(false);
        QCOMPARE(told.size(), 1);
        QVERIFY(!QFileInfo::exists(s.folder.path() + QStringLiteral("/missing")));
        // Later tests are told again.
        setNotifySink([this](const QString &m) { told << m; });
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
