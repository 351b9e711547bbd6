// The About panel: its text for a skin with and without an author, and the
// help file opened by the icon (only the icon) with the path as one argument,
// blanks and all, or a message when no viewer can be started.

#include "aboutpanel.h"
#include "appcontext.h"
#include "helplauncher.h"
#include "notify.h"
#include "stagedfolder.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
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

    void noViewerIsToldAndTheProgramGoesOn()
    {
        QStringList notices;
        setNotifySink([&](const QString &m) { notices.append(m); });
        const QByteArray stub = qgetenv("KIRIMO_TEXT_VIEWER");
        qputenv("KIRIMO_TEXT_VIEWER", m_tools.filePath("no such viewer").toUtf8());
        QVERIFY(!openHelpFile(m_tools.filePath("ヘルプ.txt")));
        qputenv("KIRIMO_TEXT_VIEWER", stub);
        setNotifySink(nullptr);
        QCOMPARE(notices.size(), 1);
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
