// Windows placed over the window they were opened from, on Wayland (run
// under weston by e2e_placebyowner): Qt's Wayland client closes the windows
// whose transient parent it takes down, so an owner given at the wrong time
// ends the program or loses a message. A window shown again (by the
// compositor bringing it back from minimised, or from the tray) takes no
// owner; what was placed over a window that closes stays open.

#include "shared/platform/windowsystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <QtTest>

using namespace kirimo;

namespace {

// A main window that counts the close events it is sent.
class Main : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->accept();
    }
};

// Shown and given the focus by the compositor (Qt's Wayland plugin does not
// say when a window is active to qWaitForWindowActive).
bool shownActive(QWidget *w)
{
    w->show();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

QMessageBox *openMessage(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kirimo"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

} // namespace

class TestPlaceByOwner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
                 "run under a Wayland compositor (e2e_placebyowner)");
        placeWindowsByOwner();
    }

    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
    }

    // How the main window is shown again while a message of its own is the
    // active window: the message's OK closes the message, never the main
    // window, and the main window is never placed over the message.
    void aWindowShownAgainTakesNoOwner_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("back from minimised (the compositor's configure)") << false;
        QTest::newRow("back from the tray (hidden, then shown)") << true;
    }
    void aWindowShownAgainTakesNoOwner()
    {
        QFETCH(bool, fromTray);
        Main main;
        main.resize(300, 200);
        QVERIFY(shownActive(&main));
        QPointer<QMessageBox> box = openMessage(QStringLiteral("where the window went"));
        QVERIFY(shownActive(box));
        QCOMPARE(box->windowHandle()->transientParent(), main.windowHandle());
        if (fromTray) {
            main.hide();
            main.show();
        } else {
            // xdg-shell tells no minimised state: Qt takes the next configure
            // for a window brought back and shows it again, spontaneously.
            QWindowStateChangeEvent back(Qt::WindowMinimized);
            QApplication::sendEvent(&main, &back);
        }
        QCOMPARE(main.windowHandle()->transientParent(), nullptr);
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(box.isNull());
        QTest::qWait(200);
        QCOMPARE(main.closes, 0);
        QVERIFY(main.isVisible());
    }

    // A message opened over a notice that is closed first stays open.
    void aMessageOutlivesTheWindowItWasOpenedFrom()
    {
        Main main;
        main.resize(300, 200);
        QVERIFY(shownActive(&main));
        auto *notice = new QWidget;
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->resize(200, 100);
        QVERIFY(shownActive(notice));
        QCOMPARE(notice->windowHandle()->transientParent(), main.windowHandle());
        QPointer<QMessageBox> box = openMessage(QStringLiteral("a save failed"));
        QVERIFY(shownActive(box));
        QCOMPARE(box->windowHandle()->transientParent(), notice->windowHandle());
        notice->close();
        QTest::qWait(200);
        QVERIFY(!box.isNull());
        QVERIFY(box->isVisible());
        QCOMPARE(main.closes, 0);
    }
};

QTEST_MAIN(TestPlaceByOwner)
#include "test_placebyowner.moc"
