#include "scheduler/schedule/schedulebook.h"
#include "scheduler/shell/mainwindow.h"
#include "scheduler/shell/skinapply.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"
#include "shared/ui/notify.h"
#include "shared/ui/picturebutton.h"
#include "tests/support/fakeclock.h"
#include "tests/support/startedkirimo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace kirimo;
using kirimo::test::StagedFolder;

namespace {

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
    set(0, 5, 30);
    set(1, 120, 100); // day list
    set(2, 130, 30);
    set(3, 150, 40); // entry
    set(4, 130, 80);
    set(5, 150, 60); // memo
    set(6, 10, 20);  // month display
    set(7, 100, 5);  // clock
    set(8, 5, 30);
    set(9, 140, 150);
    set(10, 150, 30);
    set(11, 140, 150);
    set(12, 5, 30);
    set(13, 200, 150);
    set(14, 30, 40);  // settings block
    set(15, 40, 100); // About block, top first
    set(16, 250, 2);
    set(17, 270, 2);
    for (int p = 0; p < 5; ++p) {
        set(18 + 2 * p, 5 + 45 * p, 180);
        set(19 + 2 * p, 5 + 45 * p, 180);
    }
    m.skinS[TextColour] = QStringLiteral("255");
    saveSkin(dir + QStringLiteral("set.ini"), m);
    return m;
}

// Kirimo with the test skin in use.
struct Started : test::StartedKirimo {
    explicit Started(bool withTray = false, bool startHidden = false)
        : StartedKirimo(withTray)
    {
        writeTestSkin(folder);
        writeSettings(QStringLiteral("テスト"), startHidden);
    }
};

QPoint posOf(QWidget *window, const char *name)
{
    QWidget *w = window->findChild<QWidget *>(QLatin1String(name));
    return w ? w->pos() : QPoint(-9999, -9999);
}

// The question asked before quitting with text that could not be written.
QMessageBox *quitQuestion()
{
    for (QWidget *t : QApplication::topLevelWidgets()) {
        if (t->objectName() == QLatin1String("quitUnsaved") && t->isVisible())
            return qobject_cast<QMessageBox *>(t);
    }
    return nullptr;
}

// The open message window (notify.h), not the quit question.
QMessageBox *messageWindow()
{
    for (QWidget *t : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(t);
        if (box && box->isVisible() && box->objectName() != QLatin1String("quitUnsaved"))
            return box;
    }
    return nullptr;
}

bool answerQuitQuestion(const QString &text)
{
    QMessageBox *box = quitQuestion();
    for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>()) {
        if (b->text() == text) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    test::FakeClock clock{QDateTime(QDate(2001, 5, 23), QTime(11, 0))};
    QStringList told;

private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        setNotifySink([this](const QString &m) { told << m; });
    }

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
        // "12" ends before the year label 55 pixels on, condensed no more
        // than that needs.
        const int twelve =
            QFontMetrics(w.findChild<QLabel *>("Labeltuki")->font()).horizontalAdvance(QStringLiteral("12"));
        QVERIFY2(twelve >= 46 && twelve <= 54, qPrintable(QString::number(twelve)));
        // Every list was filled from the data folder of this program folder
        // (the ToDo lists once their panel shows).
        w.switchPanel(Formsukejyuru::Todo);
        for (const auto &[list, rows] : {std::pair{"ListToDomi", 2}, {"ListToDosumi", 1}})
            QCOMPARE(w.findChild<QListView *>(list)->model()->rowCount(), rows);
        // The alarms come from a thread that reads them during start-up.
        QTRY_COMPARE(w.findChild<QListView *>("ListAla")->model()->rowCount(), 1);
        // Today's row, entry and memo.
        auto *days = w.findChild<QListWidget *>("Listhiniti");
        QCOMPARE(days->count(), 31);
        QCOMPARE(days->currentRow(), 22);
    }

    // As the program starts, the lists of the ToDo and alarm panels are made
    // after the first frame, or when their panel is switched to before it:
    // then they stand, stack and come in the Tab round as if made with the
    // window.
    void hiddenListsMadeLater_data()
    {
        QTest::addColumn<bool>("switchFirst");
        QTest::newRow("after the first frame") << false;
        QTest::newRow("switched to before it") << true;
    }
    void hiddenListsMadeLater()
    {
        QFETCH(bool, switchFirst);
        const char *const lists[] = {"ListToDomi", "ListToDosumi", "ListAla"};
        auto named = [](const QList<QWidget *> &widgets) {
            QStringList names;
            for (const QWidget *w : widgets) {
                // Menus are windows of their own, above the window whenever shown.
                if (!w->objectName().isEmpty() && !w->isWindow())
                    names << w->objectName();
            }
            return names;
        };
        auto stacking = [&](const QWidget &w) {
            return named(w.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        };
        // The round Tab makes through the shown controls, from `from` on.
        auto tabRound = [&](QWidget &w, const char *from) {
            QList<QWidget *> round;
            for (QWidget *n = w.nextInFocusChain(); n != &w; n = n->nextInFocusChain()) {
                if (n->isVisible() && (n->focusPolicy() & Qt::TabFocus))
                    round << n;
            }
            QStringList names = named(round);
            std::rotate(names.begin(), std::find(names.begin(), names.end(), QLatin1String(from)), names.end());
            return names;
        };
        auto fill = [](Started &s) {
            s.folder.writeData(QStringLiteral("ToDo.dat"), encodeCp932(QStringLiteral("牛乳\r\npan\r\n")));
            s.folder.writeData(QStringLiteral("Ala.dat"), encodeCp932(QStringLiteral("毎日　 9:05　朝\r\n")));
        };
        Started made;
        fill(made);
        Formsukejyuru &r = made.start();
        QVERIFY(QTest::qWaitForWindowExposed(&r));

        Started later;
        fill(later);
        later.hiddenLists = ListViews::WhenAsked;
        Formsukejyuru &w = later.start();
        for (const char *name : lists)
            QVERIFY2(!w.findChild<QWidget *>(QLatin1String(name)), name);
        if (switchFirst) {
            w.switchPanel(Formsukejyuru::Todo);
        } else {
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(w.findChild<QWidget *>(QLatin1String(lists[0])));
        }
        for (const char *name : lists) {
            QWidget *list = w.findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(list, name);
            QCOMPARE(list->geometry(), r.findChild<QWidget *>(QLatin1String(name))->geometry());
            QCOMPARE(list->isVisibleTo(&w), switchFirst && name != lists[2]);
        }
        QCOMPARE(stacking(w), stacking(r));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const auto &[panel, first] :
             {std::pair{Formsukejyuru::Todo, lists[0]}, {Formsukejyuru::Alarm, lists[2]}}) {
            w.switchPanel(panel);
            r.switchPanel(panel);
            QVERIFY(w.findChild<QWidget *>(QLatin1String(first))->isVisible());
            QCOMPARE(tabRound(w, first), tabRound(r, first));
            QVERIFY(tabRound(w, first).size() > 3);
        }
        QCOMPARE(w.findChild<QListView *>(QLatin1String(lists[0]))->model()->rowCount(), 2);
        QTRY_COMPARE(w.findChild<QListView *>(QLatin1String(lists[2]))->model()->rowCount(), 1);
    }

    // The 2-pixel strip right and below the background picture takes the
    // skin's background colour (slot 17), not the light window colour.
    void marginTakesSkinBackground()
    {
        Started s;
        SkinModel m = writeTestSkin(s.folder);
        m.skinS[BackgroundColour] = QString::number(10 + 256 * 20 + 65536 * 30);
        saveSkin(s.folder.skinRoot() + QStringLiteral("テスト/set.ini"), m);
        Formsukejyuru &w = s.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.size(), QSize(302, 202));
        for (const QPoint p : {QPoint(300, 100), QPoint(301, 201), QPoint(150, 200)})
            QCOMPARE(QColor(shot.pixel(p)), QColor(10, 20, 30));
        QCOMPARE(QColor(shot.pixel(2, 25)), QColor(Qt::darkCyan)); // the picture
        w.shutDown(false);
    }

    void offsetsStayIn16Bits()
    {
        QCOMPARE(offsetPosition(32713, 55), std::optional<int>());
        QCOMPARE(offsetPosition(32712, 55).value(), 32767);
        QCOMPARE(offsetPosition(32000, 55).value(), 32055);
        QCOMPARE(offsetPosition(-40, 55).value(), 15);
    }

    // Tab reaches the chrome and panel buttons in the order they stand (here
    // close left of minimise at the top, the panel buttons below, left to
    // right, the ToDo button moved before the schedule's); Enter and Space
    // act; the focused one is marked, also under the selected picture over it.
    void buttonsByKeyboard()
    {
        Started s;
        SkinModel m = writeTestSkin(s.folder);
        auto set = [&](int pair, int x, int y) {
            m.skinXY[2 * pair] = qint16(x);
            m.skinXY[2 * pair + 1] = qint16(y);
        };
        set(16, 270, 2);
        set(17, 250, 2);
        set(18, 50, 180);
        set(20, 5, 180);
        saveSkin(s.folder.skinRoot() + QStringLiteral("テスト/set.ini"), m);
        Formsukejyuru &w = s.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList order = {"Picdai",    "Picsyou",   "PicTodo(0)", "PicSu(0)",
                                   "PicAla(0)", "Piccon(0)", "PicAbout(0)"};
        QStringList reached;
        QWidget *start = w.findChild<QWidget *>("Picdai");
        for (QWidget *next = start; reached.size() < 40; next = next->nextInFocusChain()) {
            if (order.contains(next->objectName()) && next->focusPolicy() & Qt::TabFocus)
                reached << next->objectName();
            if (next->nextInFocusChain() == start)
                break;
        }
        QCOMPARE(reached, order);

        auto *alarm = w.findChild<PictureBox *>("PicAla(0)");
        alarm->setFocus(Qt::TabFocusReason);
        QTest::keyClick(alarm, Qt::Key_Return);
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Alarm));
        auto *todo = w.findChild<PictureBox *>("PicTodo(0)");
        todo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(todo, Qt::Key_Space);
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Todo));
        // The selected picture over the focused button carries the mark.
        auto *selected = w.findChild<PictureBox *>("PicTodo(1)");
        const QImage marked = selected->grab().toImage();
        w.findChild<QWidget *>("Picdai")->setFocus(Qt::TabFocusReason);
        QVERIFY(selected->grab().toImage() != marked);

        auto *minimise = w.findChild<PictureBox *>("Picsyou");
        minimise->setFocus(Qt::TabFocusReason);
        QTest::keyClick(minimise, Qt::Key_Return);
        QTRY_VERIFY(w.isMinimized() || !w.isVisible());
        w.shutDown(false);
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

        QTRY_COMPARE(QApplication::focusWidget(), w.findChild<QWidget *>("Textsukejyuru"));
        w.switchPanel(Formsukejyuru::Alarm);
        QVERIFY(visible("ListAla") && visible("taima") && !visible("Listhiniti") && visible("PicAla(1)"));
        QVERIFY(!visible("PicSu(1)"));
        QCOMPARE(w.findChild<QWidget *>("Textsukejyuru")->focusPolicy(), Qt::ClickFocus);
        // The focus of the hidden entry stays with the window, not with a
        // chrome button that the next Space would press.
        QCOMPARE(QApplication::focusWidget(), &w);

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
        QMouseEvent out(QEvent::MouseMove, QPointF(30, 5), b->mapToGlobal(QPointF(30, 5)), Qt::NoButton, Qt::LeftButton,
                        {});
        QApplication::sendEvent(b, &out);
        QVERIFY(!b->showsPressed());
        QMouseEvent back(QEvent::MouseMove, QPointF(6, 6), b->mapToGlobal(QPointF(6, 6)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(b, &back);
        QVERIFY(b->showsPressed());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 5));
        QVERIFY(!w.isShutDown());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(w.isShutDown());
    }

    void minimiseWithoutTrayStaysReachable()
    {
        Started s(false, true);
        Formsukejyuru &w = s.start();
        // Start-minimised is on, but without a notification area the window
        // is minimised on the taskbar instead of hidden.
        QVERIFY(w.isVisible() && w.isMinimized());
        QCOMPARE(w.windowType(), Qt::Window); // a taskbar entry to come back by
        w.shutDown(false);
    }

    void startsHiddenWithTray()
    {
        Started s(true, true);
        Formsukejyuru &w = s.start();
        QVERIFY(!w.isVisible());
        w.restoreFromTray();
        QVERIFY(w.isVisible());
        QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
        w.minimise();
        QVERIFY(!w.isVisible());
        w.shutDown(false);
    }

    // The tray comes after the window and goes again: the icon follows it,
    // and a window hidden in a tray that went away comes to the taskbar,
    // minimised, with one message saying so.
    void trayComesAndGoes()
    {
        Started s(false, true);
        s.tray.set(test::FakeTrayWatch::None);
        Formsukejyuru w(false);
        w.setTrayWatch(&s.tray);
        told.clear();
        w.startUp(s.folder.path());
        // Started for the tray, which is not there: minimised, told.
        QVERIFY(s.tray.started());
        QVERIFY(w.isMinimized());
        QVERIFY(!w.trayUsable());
        QCOMPARE(told.size(), 1);

        s.tray.set(test::FakeTrayWatch::Classic);
        QVERIFY(w.trayUsable() && w.trayIcon());
        QVERIFY(!w.isVisible()); // the tray holds the minimised window now
        w.restoreFromTray();
        QVERIFY(w.isVisible() && !w.isMinimized());

        w.minimise();
        QVERIFY(!w.isVisible());
        s.tray.set(test::FakeTrayWatch::None);
        QVERIFY(!w.trayIcon());
        QVERIFY(w.isVisible() && w.isMinimized());
        QCOMPARE(told.size(), 1); // once per run

        // The panel restarted: a new icon for the new host.
        s.tray.set(test::FakeTrayWatch::Classic);
        QSystemTrayIcon *first = w.trayIcon();
        QVERIFY(first);
        QPointer<QSystemTrayIcon> old(first);
        s.tray.set(test::FakeTrayWatch::Classic);
        QVERIFY(old.isNull() && w.trayIcon());

        // Qt keeps the kind it chose with the first icon: a D-Bus host alone
        // cannot show a classic icon.
        w.restoreFromTray();
        s.tray.set(test::FakeTrayWatch::StatusNotifier);
        QVERIFY(!w.trayUsable());
        w.minimise();
        QVERIFY(w.isVisible() && w.isMinimized());
        w.shutDown(false);
        QVERIFY(!w.trayIcon());
    }

    void noSkinStillOpensUsable()
    {
        test::StartedKirimo s; // no settings file, no skin
        Formsukejyuru &w = s.start();
        QVERIFY(!w.skinUsable());
        QVERIFY(w.isVisible());
        QVERIFY(w.width() >= 300 && w.height() >= 200);
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
        w.shutDown(false);
    }

    // A row cut off with "…" shows its whole text as a tool tip; a row that
    // fits shows none.
    void cutOffRowsShowWholeInToolTip_data()
    {
        // clang-format off
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("longRow");
        QTest::addColumn<int>("shortRow");
        QTest::newRow("days") << "Listhiniti" << int(Formsukejyuru::Schedule) << 22 << 21;
        QTest::newRow("open ToDo items") << "ListToDomi" << int(Formsukejyuru::Todo) << 1 << 0;
        QTest::newRow("done ToDo items") << "ListToDosumi" << int(Formsukejyuru::Todo) << 0 << 1;
        QTest::newRow("alarms") << "ListAla" << int(Formsukejyuru::Alarm) << 0 << 1;
        // clang-format on
    }

    void cutOffRowsShowWholeInToolTip()
    {
        QFETCH(QString, list);
        QFETCH(int, panel);
        QFETCH(int, longRow);
        QFETCH(int, shortRow);
        const QString longText = QStringLiteral("とても長い項目がリストの幅からはみ出したときの表示を確かめるための行");
        Started s;
        QStringList days;
        for (int d = 1; d <= 31; ++d)
            days << (d == 23 ? QStringLiteral("23日 ") + longText : QStringLiteral("%1日").arg(d));
        writeLines(s.folder.dataFolder() + QStringLiteral("2001年5月.dat"), days);
        writeLines(s.folder.dataFolder() + QStringLiteral("ToDo.dat"), {QStringLiteral("牛乳"), longText});
        writeLines(s.folder.dataFolder() + QStringLiteral("ToDo2.dat"),
                   {QStringLiteral("05/01 10:00 ") + longText, QStringLiteral("05/01 10:00 x")});
        writeLines(s.folder.dataFolder() + QStringLiteral("Ala.dat"),
                   {QStringLiteral("毎日　 9:05　") + longText, QStringLiteral("毎日　 9:05　朝")});
        Formsukejyuru &w = s.start();
        w.switchPanel(Formsukejyuru::Panel(panel));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *view = w.findChild<QListView *>(list);
        QVERIFY(view && view->isVisible());
        for (int row : {longRow, shortRow}) {
            const QModelIndex index = view->model()->index(row, 0);
            view->scrollTo(index);
            const QPoint at = view->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &help);
            if (row == longRow)
                QTRY_COMPARE(QToolTip::text(), index.data().toString());
            else
                QTRY_VERIFY(QToolTip::text().isEmpty());
        }
        w.shutDown(false);
    }

    // On the settings panel of each installed skin, every caption line and
    // the check box's label stand whole on the window, clear of the lists and
    // the box they name, with room between.
    void settingsCaptionsStandClear_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("Standard") << QStringLiteral("Standard");
        QTest::newRow("Night") << QStringLiteral("Night");
    }
    void settingsCaptionsStandClear()
    {
        QFETCH(QString, skin);
        test::StartedKirimo s;
        QVERIFY(s.folder.copyFromStage(QStringLiteral("skin/") + skin));
        s.writeSettings(skin);
        Formsukejyuru &w = s.start();
        w.switchPanel(Formsukejyuru::Settings);
        auto *caption = w.findChild<CrLabel *>(QLatin1String(kLabcon));
        auto *check = w.findChild<QCheckBox *>(QLatin1String(kCheck[0]));
        QVERIFY(caption && check && check->isVisible());
        QCOMPARE(check->text(), QStringLiteral("起動時に最小化する"));
        QVERIFY(check->width() >= check->sizeHint().width());
        QList<QRect> controls{check->geometry()};
        for (const char *name : {kComoto, kComskin})
            controls << w.findChild<QComboBox *>(QLatin1String(name))->geometry();
        const QStringList lines = caption->crText().split(u'\r');
        QCOMPARE(lines.size(), 4);
        const QFontMetrics fm(caption->font());
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).isEmpty())
                continue;
            const QRect inLabel(caption->lineOrigin() + QPoint(0, i * caption->linePitch()),
                                QSize(fm.horizontalAdvance(lines.at(i)), fm.ascent()));
            QVERIFY2(caption->rect().contains(inLabel), qPrintable(lines.at(i)));
            const QRect drawn = inLabel.translated(caption->pos());
            QVERIFY2(w.rect().contains(drawn), qPrintable(lines.at(i)));
            // A line touching a control reads as crammed onto it.
            for (const QRect &c : controls)
                QVERIFY2(!c.intersects(drawn.adjusted(-2, -2, 2, 2)), qPrintable(lines.at(i)));
        }
        // The sounds by their names; Yomelo.ini keeps the file's.
        auto *sounds = w.findChild<QComboBox *>(QLatin1String(kComoto));
        QCOMPARE(sounds->currentText(), QStringLiteral("ピッ"));
        QCOMPARE(sounds->itemText(1), QStringLiteral("ピアノ"));
        QCOMPARE(sounds->itemText(2), QStringLiteral("ぱ"));
    }

    // A skin named in the settings that cannot be used gives way to the first
    // installed one that can; the user is told once; Yomelo.ini keeps the name.
    void unusableSkinGivesWay_data()
    {
        // clang-format off
        QTest::addColumn<QString>("named");    // line 2 of Yomelo.ini, without the backslash
        QTest::addColumn<QString>("broken");   // how the named skin is broken, see below
        QTest::addColumn<bool>("otherSkins");  // テスト and a broken one installed beside it
        QTest::addColumn<QString>("inUse");    // empty: the built-in layout
        QTest::addColumn<bool>("toldOnce");
        QTest::newRow("named skin usable") << "テスト" << "" << true << "テスト" << false;
        QTest::newRow("named skin not installed") << "ない" << "absent" << true << "テスト" << true;
        QTest::newRow("set.ini missing") << "壊れ" << "noSetIni" << true << "テスト" << true;
        QTest::newRow("set.ini empty") << "壊れ" << "emptySetIni" << true << "テスト" << true;
        QTest::newRow("background missing") << "壊れ" << "noBackground" << true << "テスト" << true;
        // Used as it is, with a plain close button (a skin still being made).
        QTest::newRow("close picture missing") << "壊れ" << "noClose" << true << "壊れ" << false;
        QTest::newRow("nothing named") << "" << "absent" << true << "テスト" << false;
        QTest::newRow("no usable skin at all") << "壊れ" << "noSetIni" << false << "" << true;
        // clang-format on
    }

    void unusableSkinGivesWay()
    {
        QFETCH(QString, named);
        QFETCH(QString, broken);
        QFETCH(bool, otherSkins);
        QFETCH(QString, inUse);
        QFETCH(bool, toldOnce);
        test::StartedKirimo s;
        const StagedFolder &folder = s.folder;
        if (otherSkins) {
            writeTestSkin(folder);
            // Passed over, wherever the folder listing puts it.
            writeTestSkin(folder, QStringLiteral("また壊れ"));
            QFile::remove(folder.skinRoot() + QStringLiteral("また壊れ/back.bmp"));
        }
        if (broken != QLatin1String("absent") && !broken.isEmpty()) {
            writeTestSkin(folder, named);
            const QString dir = folder.skinRoot() + named + QLatin1Char('/');
            if (broken == QLatin1String("noSetIni"))
                QFile::remove(dir + "set.ini");
            else if (broken == QLatin1String("emptySetIni"))
                writeLines(dir + "set.ini", {});
            else if (broken == QLatin1String("noBackground"))
                QFile::remove(dir + "back.bmp");
            else if (broken == QLatin1String("noClose"))
                QFile::remove(dir + "close.bmp");
        }
        if (!named.isEmpty())
            s.writeSettings(named);
        const QByteArray settings = folder.readData(QStringLiteral("Yomelo.ini"));
        told.clear();
        Formsukejyuru &w = s.start();

        QCOMPARE(w.context().skinName, inUse.isEmpty() ? QString() : inUse + QLatin1Char('\\'));
        QCOMPARE(w.skinUsable(), !inUse.isEmpty());
        QCOMPARE(told.size(), toldOnce ? 1 : 0);
        if (toldOnce) {
            // In Japanese, naming both skins, the reason on its own line.
            const QStringList lines = told.first().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 2);
            QVERIFY(lines.first().contains(QStringLiteral("スキン「%1」").arg(named)));
            if (!inUse.isEmpty())
                QVERIFY(lines.first().contains(QStringLiteral("「%1」で表示").arg(inUse)));
            QVERIFY(!lines.last().isEmpty());
        }
        // The background + 2; a missing close picture adds a strip of plain
        // buttons below it.
        if (!inUse.isEmpty() && broken != QLatin1String("noClose"))
            QCOMPARE(w.size(), QSize(302, 202));
        if (broken == QLatin1String("noClose"))
            QVERIFY(w.width() == 302 && w.height() > 202);
        // A plain close button stands in for exactly a missing close picture.
        if (!inUse.isEmpty()) {
            QCOMPARE(w.findChild<QWidget *>("PlainClose") != nullptr, broken == QLatin1String("noClose"));
            QVERIFY(!w.findChild<QWidget *>("PlainButton(0)"));
        }
        // The settings keep the named skin until the user picks one, also
        // when they are written for another change.
        QCOMPARE(folder.readData(QStringLiteral("Yomelo.ini")), settings);
        if (!named.isEmpty()) {
            w.switchPanel(Formsukejyuru::Settings);
            QTest::mouseClick(w.findChild<QWidget *>("Check(0)"), Qt::LeftButton, {}, QPoint(5, 5));
            const auto lines = readLines(folder.dataFolder() + QStringLiteral("Yomelo.ini"));
            QVERIFY(lines && lines->size() == 5);
            QCOMPARE(lines->at(1), named + QLatin1Char('\\'));
        }
        w.shutDown(false);
    }

    // A skin still being made (only a background, every place 0, 0): it is
    // used, and plain buttons on a strip below the background stand in for
    // the missing pictures.
    void buttonsWithoutPicturesStayReachable()
    {
        test::StartedKirimo s;
        const QString dir = s.folder.skinRoot() + QStringLiteral("途中/");
        QDir().mkpath(dir);
        SkinModel m;
        m.backPicture = QStringLiteral("back.bmp");
        writePicture(dir + m.backPicture, QSize(240, 180), Qt::darkBlue);
        QVERIFY(saveSkin(dir + QStringLiteral("set.ini"), m).ok);
        s.writeSettings(QStringLiteral("途中"));
        told.clear();
        Formsukejyuru &w = s.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.context().skinName, QStringLiteral("途中\\"));
        QVERIFY(w.skinUsable());
        QCOMPARE(told.size(), 0);
        QList<QAbstractButton *> buttons;
        for (int p = 0; p < 5; ++p)
            buttons.append(w.findChild<QAbstractButton *>(QStringLiteral("PlainButton(%1)").arg(p)));
        buttons << w.findChild<QAbstractButton *>("PlainMinimise") << w.findChild<QAbstractButton *>("PlainClose");
        for (int i = 0; i < buttons.size(); ++i) {
            QVERIFY(buttons[i] && buttons[i]->isVisible());
            QVERIFY(w.rect().contains(buttons[i]->geometry()));
            QVERIFY(buttons[i]->geometry().top() >= 182); // below the background
            for (int j = 0; j < i; ++j)
                QVERIFY(!buttons[i]->geometry().intersects(buttons[j]->geometry()));
        }
        QTest::mouseClick(buttons[Formsukejyuru::Settings], Qt::LeftButton);
        QCOMPARE(w.shownPanel(), int(Formsukejyuru::Settings));
        QTest::mouseClick(buttons.last(), Qt::LeftButton);
        QVERIFY(w.isShutDown());
    }

    // Without any usable skin, plain buttons reach every panel and the end.
    void builtInLayoutReachesEverything()
    {
        test::StartedKirimo s; // no settings file, no skin
        told.clear();
        Formsukejyuru &w = s.start();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(told.size(), 1);
        const QRect inside = w.rect();
        for (int p = 0; p < 5; ++p) {
            auto *b = w.findChild<QAbstractButton *>(QStringLiteral("PlainButton(%1)").arg(p));
            QVERIFY(b && b->isVisible() && inside.contains(b->geometry()));
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(w.shownPanel(), p);
            QVERIFY(b->isChecked());
            // The panel's controls lie inside the window, clear of the buttons.
            for (const QString &name : Formsukejyuru::panelControls(Formsukejyuru::Panel(p))) {
                QWidget *c = w.findChild<QWidget *>(name);
                QVERIFY2(c && c->isVisible(), qPrintable(name));
                QVERIFY2(inside.contains(c->geometry()), qPrintable(name));
                QVERIFY2(c->geometry().top() >= b->geometry().bottom(), qPrintable(name));
                if (name != QLatin1String("Picabo"))
                    QVERIFY2(c->width() > 0 && c->height() > 0, qPrintable(name));
            }
        }
        auto *minimise = w.findChild<QAbstractButton *>("PlainMinimise");
        auto *close = w.findChild<QAbstractButton *>("PlainClose");
        QVERIFY(minimise && minimise->isVisible() && inside.contains(minimise->geometry()));
        QVERIFY(close && close->isVisible() && inside.contains(close->geometry()));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(w.isShutDown());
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

    // A save that fails as the user quits (a full disk; here a folder where
    // the month file goes) keeps the program running until the user says.
    void quitWithUnwrittenTextAsks()
    {
        Started s;
        Formsukejyuru &w = s.start();
        QTest::keyClicks(w.findChild<QWidget *>("Textsukejyuru"), QStringLiteral("dentist 3pm"));
        const QString month = s.folder.dataFolder() + QStringLiteral("2001年5月.dat");
        s.folder.removeData(QStringLiteral("2001年5月.dat"));
        QVERIFY(QDir().mkpath(month));
        auto *close = w.findChild<PictureButton *>("Picdai");
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!w.isShutDown());
        QVERIFY(quitQuestion());
        // A second close brings the same question back, not another one.
        QMessageBox *first = quitQuestion();
        w.close();
        QCOMPARE(quitQuestion(), first);
        QVERIFY(answerQuitQuestion(QStringLiteral("終了しない")));
        QTRY_VERIFY(!quitQuestion());
        QVERIFY(!w.isShutDown() && w.isVisible());
        // With room again, the next quit writes and ends without asking.
        QVERIFY(QDir(month).removeRecursively());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(w.isShutDown());
        QVERIFY(
            s.folder.readData(QStringLiteral("2001年5月.dat")).contains(encodeCp932(QStringLiteral("dentist 3pm"))));
    }

    void quitAnywayAfterAFailedSave()
    {
        Started s;
        Formsukejyuru &w = s.start();
        QTest::keyClicks(w.findChild<QWidget *>("Textsukejyuru"), QStringLiteral("lost"));
        QVERIFY(QDir().mkpath(s.folder.dataFolder() + QStringLiteral("2001年5月.dat")));
        w.quitByUser();
        QVERIFY(!w.isShutDown());
        QVERIFY(answerQuitQuestion(QStringLiteral("終了する")));
        QVERIFY(w.isShutDown());
    }

    // A message told during start-up (the skin named is not installed) waits
    // for the main window's first frame and is then shown once; a quit asked
    // for before that frame shows it first and places its question clear of
    // it, and the frame that follows shows nothing again.
    void startUpMessagesAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("quitFirst");
        QTest::newRow("after the first frame") << false;
        QTest::newRow("quit before the first frame") << true;
    }
    void startUpMessagesAfterTheFirstFrame()
    {
        QFETCH(bool, quitFirst);
        setNotifySink(nullptr);
        const auto restoreSink = qScopeGuard([this] { setNotifySink([this](const QString &m) { told << m; }); });
        Started s;
        s.writeSettings(QStringLiteral("ない"));
        Formsukejyuru &w = s.start();
        QVERIFY(w.isVisible());
        QVERIFY(!messageWindow());
        const QString skinMessage = QStringLiteral("スキン「ない」");
        if (quitFirst) {
            QTest::keyClicks(w.findChild<QWidget *>("Textsukejyuru"), QStringLiteral("unwritten"));
            QVERIFY(QDir().mkpath(s.folder.dataFolder() + QStringLiteral("2001年5月.dat")));
            w.quitByUser();
            QVERIFY(!w.isShutDown());
            QVERIFY(messageWindow() && quitQuestion());
            QVERIFY(!quitQuestion()->frameGeometry().intersects(messageWindow()->frameGeometry()));
        }
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(messageWindow());
        QMessageBox *box = messageWindow();
        QCOMPARE(box->text().count(skinMessage), 1);
        // Nothing more comes once the hold has ended (its latest moment too).
        QTest::qWait(600);
        QCOMPARE(messageWindow(), box);
        QCOMPARE(box->text().count(skinMessage), 1);
        if (quitFirst) {
            QVERIFY(box->text().contains(QStringLiteral("2001年5月.dat")));
            QVERIFY(answerQuitQuestion(QStringLiteral("終了する")));
        }
        box->close();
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
        Formsukejyuru &w = s.start(folders);
        QVERIFY(w.isVisible());
        // The settings naming the skin were not readable either: no skin is
        // named, so the first installed one is used, without a word.
        QVERIFY(w.skinUsable());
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
