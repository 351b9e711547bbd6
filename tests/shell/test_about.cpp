// The About panel: its text for a skin with and without an author, and the
// help file opened by the icon (only the icon) with the path as one argument,
// blanks and all; the viewers tried in turn and our own window as the last
// resort; a message when the help file cannot be read.

#include "aboutpanel.h"
#include "appcontext.h"
#include "helplauncher.h"
#include "notify.h"
#include "stagedfolder.h"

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

    QTemporaryDir m_tools;
    QString m_record;

    QByteArray recorded() const
    {
        QFile f(m_record);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // A viewer that writes down how it was called: the number of
        // arguments, then each one in brackets.
        m_record = m_tools.filePath("calls.txt");
        const QString stub = m_tools.filePath("viewer.sh");
        QFile f(stub);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> '"
                + m_record.toUtf8() + "'\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
        qputenv("KIRIMO_TEXT_VIEWER", stub.toUtf8());
    }

    void init() { QFile::remove(m_record); }

    static void writeHelp(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Stand-ins for the desktop's viewers; each notes that it ran.
    //   nohandler       what xdg-open does without a program for text files
    //   editor          shows the file: notes its arguments, ends well
    //   crashes         dies of a signal
    //   staysthenfails  stays open a while, then ends with an error
    //   missing         not there at all
    QString stub(const QString &name) const
    {
        const QString path = m_tools.filePath("stub-" + name);
        if (name == "missing" || QFile::exists(path))
            return path;
        const QByteArray note = "printf 'ran %s\\n' '" + name.toUtf8() + "' >> '" + m_record.toUtf8() + "'\n";
        QByteArray body;
        if (name == "nohandler")
            body = "echo '/usr/bin/xdg-open: 882: x-terminal-emulator: not found' >&2\nexit 4\n";
        else if (name == "editor")
            body = "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> '"
                   + m_record.toUtf8() + "'\n";
        else if (name == "crashes")
            body = "kill -SEGV $$\n";
        else if (name == "staysthenfails")
            body = "sleep 3\nexit 1\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return path;
        f.write("#!/bin/sh\n" + note + body);
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

    void aboutText_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("author") << "abc" << "Skin/abc";
        QTest::newRow("no author") << "" << "Skin/";
        QTest::newRow("author with blanks") << "山田 太郎" << "Skin/山田 太郎";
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

    void iconOpensHelpWithTheWholePath()
    {
        StagedFolder folder(QStringLiteral("Kirimo program  folder"));
        writeHelp(folder.path() + "/ヘルプ.txt", "help\n");
        AppContext ctx;
        ctx.programFolder = folder.path();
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
        const QByteArray once = "1\n[" + (folder.path() + "/ヘルプ.txt").toUtf8() + "]\n";
        QTRY_COMPARE(recorded(), once);
        QTest::qWait(300); // a stray second start would show by now
        QCOMPARE(recorded(), once);

        // Every click starts another viewer.
        QTest::mouseClick(picture, Qt::LeftButton);
        QTRY_COMPARE(recorded(), once + once);
    }

    // The viewers are tried in turn until one shows the file; when none
    // does, our own window shows it.
    void viewersInTurnThenOwnWindow_data()
    {
        QTest::addColumn<QStringList>("viewers"); // stub names, see stub()
        QTest::addColumn<QString>("shownBy");     // the stub that shows it, empty: our window
        QTest::addColumn<QStringList>("started"); // stubs that ran, in order
        QTest::newRow("handler without program, then an editor")
            << QStringList{"nohandler", "editor"} << "editor" << QStringList{"nohandler", "editor"};
        QTest::newRow("nothing works") << QStringList{"nohandler", "missing", "crashes"} << ""
                                       << QStringList{"nohandler", "crashes"};
        QTest::newRow("no viewer at all") << QStringList{} << "" << QStringList{};
        QTest::newRow("the first that works is the last tried")
            << QStringList{"editor", "nohandler"} << "editor" << QStringList{"editor"};
        QTest::newRow("a viewer that stays open has shown it")
            << QStringList{"staysthenfails", "editor"} << "staysthenfails" << QStringList{"staysthenfails"};
    }

    void viewersInTurnThenOwnWindow()
    {
        QFETCH(QStringList, viewers);
        QFETCH(QString, shownBy);
        QFETCH(QStringList, started);
        QTemporaryDir dir;
        const QString help = dir.filePath("ヘルプ 2.txt");
        writeHelp(help, "一行目\r\n二行目\n");
        QList<HelpLauncher::Viewer> list;
        for (const QString &v : viewers)
            list.append({stub(v), {}});

        HelpLauncher *launcher = HelpLauncher::open(help, "ヘルプ 2.txt", list);
        QVERIFY(launcher);
        launcher->setShownAfterMs(1500);
        QSignalSpy shown(launcher, &HelpLauncher::shown);
        QVERIFY(shown.wait(10000));
        QCOMPARE(shown.first().first().toString(), shownBy.isEmpty() ? QString() : stub(shownBy));
        QStringList ran;
        for (const QByteArray &line : recorded().split('\n'))
            if (line.startsWith("ran "))
                ran << QString::fromUtf8(line.mid(4));
        QCOMPARE(ran, started);

        QPointer<QWidget> own = HelpLauncher::ownWindow(help);
        QCOMPARE(bool(own), shownBy.isEmpty());
        if (own) {
            QVERIFY(own->isVisible());
            QCOMPARE(own->windowTitle(), QString("ヘルプ 2.txt"));
            auto *text = own->findChild<QPlainTextEdit *>("HelpText");
            QVERIFY(text && text->isReadOnly());
            QCOMPARE(text->toPlainText(), QString("一行目\n二行目\n"));
            // Asked again, the same window comes to the front.
            HelpLauncher *again = HelpLauncher::open(help, "ヘルプ 2.txt", list);
            QSignalSpy second(again, &HelpLauncher::shown);
            QVERIFY(second.wait(10000));
            QCOMPARE(HelpLauncher::ownWindow(help), own.data());
            delete own.data();
        }
    }

    void ownWindowReadsCodePage932Too()
    {
        QTemporaryDir dir;
        const QString help = dir.filePath("sjis.txt");
        writeHelp(help, QByteArray("\x83\x77\x83\x8b\x83\x76\r\n")); // ヘルプ in code page 932
        HelpLauncher *launcher = HelpLauncher::open(help, "sjis.txt", {});
        QSignalSpy shown(launcher, &HelpLauncher::shown);
        QVERIFY(shown.wait(5000));
        QPointer<QWidget> own = HelpLauncher::ownWindow(help);
        QVERIFY(own);
        QCOMPARE(own->findChild<QPlainTextEdit *>("HelpText")->toPlainText(), QString("ヘルプ\n"));
        delete own.data();
    }

    void missingHelpFileIsToldAndNothingStarts()
    {
        QStringList notices;
        setNotifySink([&](const QString &m) { notices.append(m); });
        const QString help = m_tools.filePath("ヘルプ.txt");
        QVERIFY(!HelpLauncher::open(help, "ヘルプ.txt", {{stub("editor"), {}}}));
        QTest::qWait(300);
        setNotifySink(nullptr);
        QCOMPARE(recorded(), QByteArray());
        QVERIFY(!HelpLauncher::ownWindow(help));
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
