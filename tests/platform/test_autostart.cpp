// Start at login: the autostart entry's Exec line starts exactly this program
// from any folder name, ticking writes the entry and unticking removes it,
// and nothing outside the autostart folder is written.

#include "shared/platform/autostart_linux.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace kirimo;

// Checks the autostart functions against literal text and real files, with the configuration
// folder moved into a temporary one so that the user's own entries stay untouched. The quoting of
// a single path comes first, then the whole entry text, then the choice between a command name and
// a full path, and last the file on disk. The tests share m_config and the process environment. A
// test that changes a variable puts it back before its first check on the results, because a
// failing check returns from the function at once.
class TestAutostart : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Not created here: the first successful tick has to make this folder and the autostart folder
    // in it.
    QString m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_config = m_tmp.path() + QStringLiteral("/config");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
        // The entry's file name is expected to be this name plus ".desktop".
        QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kirimo.Kirimo"));
    }

    void exec_argument_quoting_data()
    {
        // clang-format off
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/kirimo/Kirimo" << "/opt/kirimo/Kirimo";
        QTest::newRow("Japanese") << "/opt/きりも/Kirimo" << "/opt/きりも/Kirimo";
        QTest::newRow("blank") << "/home/u/試験 フォルダ/Kirimo" << "\"/home/u/試験 フォルダ/Kirimo\"";
        // Inside the quotes a backslash goes before each dollar sign, backtick and double quote,
        // so $HOME reaches the program as plain text.
        QTest::newRow("shell characters") << "/a/$HOME`x`/\"q\"/K" << "\"/a/\\$HOME\\`x\\`/\\\"q\\\"/K\"";
        QTest::newRow("backslash") << "/a\\b/K" << "\"/a\\\\b/K\"";
        QTest::newRow("percent is no field code") << "/100%/K" << "/100%%/K";
        // An empty result stands for a path that has no Exec form; a raw line break would end the
        // line early.
        QTest::newRow("line break cannot be written") << "/a\nb/K" << "";
        // clang-format on
    }
    void exec_argument_quoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(desktopExecArgument(path), exec);
    }

    void entry_starts_the_program_by_its_path()
    {
        // The folder name holds one backslash and one blank. In Exec the quoting makes the
        // backslash two and the string escape makes those four; TryExec and Icon get only the
        // string escape, so two and no quotes.
        const QByteArray entry = autostartEntry(QStringLiteral("/a\\b c/Kirimo"), QStringLiteral("/a\\b c/kirimo.png"));
        // Exec's own quoting, then the string escape of every value.
        QVERIFY(entry.contains("\nExec=\"/a\\\\\\\\b c/Kirimo\"\n"));
        // Skipped at login once the program is gone: TryExec names the path itself.
        QVERIFY(entry.contains("\nTryExec=/a\\\\b c/Kirimo\n"));
        QVERIFY(entry.contains("\nIcon=/a\\\\b c/kirimo.png\n"));
        QVERIFY(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    }

    void the_installed_command_is_used_when_it_starts_this_program()
    {
        QTemporaryDir dir;
        const QString program = dir.path() + QStringLiteral("/lib/kirimo/Kirimo");
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/lib/kirimo")));
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/bin")));
        QFile exe(program);
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        // An empty file is enough, as nothing runs it, but a command looked up in PATH must be
        // executable.
        QVERIFY(exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::link(QStringLiteral("../lib/kirimo/Kirimo"), dir.path() + QStringLiteral("/bin/kirimo")));

        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path() + QStringLiteral("/bin:")) + oldPath);
        const QString installed = autostartCommand(program);
        // The kirimo found in PATH leads to a different file than this path, so the full path has
        // to be kept.
        const QString other = autostartCommand(dir.path() + QStringLiteral("/elsewhere/Kirimo"));
        const QByteArray entry = autostartEntry(program, QStringLiteral("org.example.kirimo.Kirimo"));
        qputenv("PATH", oldPath);
        QCOMPARE(installed, QStringLiteral("kirimo"));
        // Removing the package leaves an entry that runners skip.
        QVERIFY(entry.contains("\nTryExec=kirimo\nExec=kirimo\n"));
        QCOMPARE(other, dir.path() + QStringLiteral("/elsewhere/Kirimo"));
    }

    void tick_writes_and_untick_removes()
    {
        const QString file = m_config + QStringLiteral("/autostart/org.example.kirimo.Kirimo.desktop");
        QCOMPARE(autostartFilePath(), file);
        QVERIFY(!autostartEnabled());
        QVERIFY(setAutostart(true, QStringLiteral("/opt/k/Kirimo"), QStringLiteral("org.example.kirimo.Kirimo")));
        QVERIFY(autostartEnabled());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 autostartEntry(QStringLiteral("/opt/k/Kirimo"), QStringLiteral("org.example.kirimo.Kirimo")));
        f.close();
        QVERIFY(setAutostart(false, QStringLiteral("/opt/k/Kirimo"), QString()));
        QVERIFY(!autostartEnabled());
        QVERIFY(setAutostart(false, QStringLiteral("/opt/k/Kirimo"), QString())); // already gone
        QCOMPARE(QDir(m_config).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"autostart"});
        // Hidden files count here too, so a leftover temporary file would also fail the test.
        QVERIFY(QDir(m_config + QStringLiteral("/autostart"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void a_failed_tick_is_a_result()
    {
        // The autostart folder's place taken by a file.
        QTemporaryDir dir;
        // A file in the folder's place stops root as well, which a read-only folder would not.
        QFile blocker(dir.path() + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        const WriteResult r = setAutostart(true, QStringLiteral("/opt/k/Kirimo"), QString());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
        QVERIFY(!r);
        QVERIFY(!r.error.isEmpty());
    }
};

QTEST_MAIN(TestAutostart)
#include "test_autostart.moc"
