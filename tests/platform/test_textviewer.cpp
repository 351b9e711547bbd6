// The desktop's programs for text, tried in turn: a handler that starts and
// then fails (as xdg-open does without a program for text files), one that
// dies or is missing leads to the next; one that ends well or stays open has
// shown the file, with its whole path as one argument, blanks and all. When
// none does, the answer is empty.

#include "shared/platform/textviewer_linux.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kirimo;

class TestTextViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tools;
    QString m_record;

    QByteArray recorded() const
    {
        QFile f(m_record);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Stand-ins for the desktop's programs; each notes that it ran.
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

private slots:
    void initTestCase() { m_record = m_tools.filePath("calls.txt"); }
    void init() { QFile::remove(m_record); }

    void programsInTurn_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("programs"); // stub names, see stub()
        QTest::addColumn<QString>("shownBy");      // the stub that shows it, empty: none
        QTest::addColumn<QStringList>("started");  // stubs that ran, in order
        QTest::newRow("handler without program, then an editor")
            << QStringList{"nohandler", "editor"} << "editor" << QStringList{"nohandler", "editor"};
        QTest::newRow("nothing works") << QStringList{"nohandler", "missing", "crashes"} << ""
                                       << QStringList{"nohandler", "crashes"};
        QTest::newRow("no program at all") << QStringList{} << "" << QStringList{};
        QTest::newRow("the first that works is the last tried")
            << QStringList{"editor", "nohandler"} << "editor" << QStringList{"editor"};
        QTest::newRow("a program that stays open has shown it")
            << QStringList{"staysthenfails", "editor"} << "staysthenfails" << QStringList{"staysthenfails"};
        // clang-format on
    }

    void programsInTurn()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, shownBy);
        QFETCH(QStringList, started);
        QTemporaryDir dir;
        const QString help = dir.filePath("ヘルプ 2.txt");
        QList<DesktopTextViewer::Program> list;
        for (const QString &p : programs)
            list.append({stub(p), {}});

        DesktopTextViewer viewer(list, 1500);
        QStringList answers;
        QEventLoop loop;
        viewer.show(help, [&](const QString &program) {
            answers.append(program);
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(answers, QStringList{shownBy.isEmpty() ? QString() : stub(shownBy)});
        QStringList ran;
        for (const QByteArray &line : recorded().split('\n'))
            if (line.startsWith("ran "))
                ran << QString::fromUtf8(line.mid(4));
        QCOMPARE(ran, started);
        if (shownBy == "editor")
            QVERIFY(recorded().contains("\n1\n[" + help.toUtf8() + "]\n"));
        // One answer only, also when a program that had shown it fails later.
        if (shownBy == "staysthenfails")
            QTest::qWait(2000);
        QCOMPARE(answers.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTextViewer)
#include "test_textviewer.moc"
