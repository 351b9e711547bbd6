// Where the data live: beside a writable program folder, else per user under
// the data home, seeded from the program folder without ever replacing what
// the user has; and the case where neither place can be written.

#include "shared/datafolder.h"
#include "shared/skin.h"
#include "tests/support/filebytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kirimo;
using kirimo::test::writeFile;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `root` with its bytes' hash, so two trees compare whole.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path),
                     QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256));
    }
    return files;
}

// An installed program folder: the seed files, two skins, and a month file
// that someone left there (user data, never to be seeded).
struct Installed {
    QTemporaryDir tmp;
    QString program = tmp.path() + QStringLiteral("/usr/lib/kirimo");
    QTemporaryDir homeTmp;
    QString home = homeTmp.path() + QStringLiteral("/share");

    Installed()
    {
        for (const QString &name : seedFileNames())
            writeFile(folderBeside(program, kDataFolderName) + name, "installed " + name.toUtf8());
        writeFile(folderBeside(program, kDataFolderName) + monthFileName(2001, 5), "5月");
        addSkin(QStringLiteral("Standard"));
        addSkin(QStringLiteral("Night"));
    }
    void addSkin(const QString &name) const
    {
        writeFile(skinRoot(program) + name + QStringLiteral("/set.ini"), "set of " + name.toUtf8());
        writeFile(skinRoot(program) + name + QStringLiteral("/back.bmp"), "BM " + name.toUtf8());
    }
    DataFolders start() const
    {
        DataFolders f = chooseDataFolders(program, false, home);
        prepareDataFolders(f);
        return f;
    }
    QString userData(const QString &name) const { return home + QStringLiteral("/kirimo/データファイル/") + name; }
    QString userSkin(const QString &path) const { return home + QStringLiteral("/kirimo/skin/") + path; }
};

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT
private slots:
    void chooses_by_whether_the_program_folder_can_be_written_data()
    {
        // clang-format off
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("skins");
        QTest::newRow("portable") << "/opt/きりも" << true << "/opt/きりも/データファイル/" << "/opt/きりも/skin/";
        QTest::newRow("portable at a root") << "/" << true << "/データファイル/" << "/skin/";
        QTest::newRow("installed") << "/usr/lib/kirimo" << false << "/home/u/.local/share/kirimo/データファイル/"
                                   << "/home/u/.local/share/kirimo/skin/";
        // clang-format on
    }
    void chooses_by_whether_the_program_folder_can_be_written()
    {
        QFETCH(QString, program);
        QFETCH(bool, writable);
        QFETCH(QString, data);
        QFETCH(QString, skins);
        const DataFolders f = chooseDataFolders(program, writable, QStringLiteral("/home/u/.local/share"));
        QCOMPARE(f.dataFolder, data);
        QCOMPARE(f.skinRoot, skins);
        QCOMPARE(f.perUser, !writable);
        QVERIFY(f.writable);
    }

    void data_home_follows_the_base_directory_rules_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("xdg"); // empty: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/share";
        QTest::newRow("absolute") << QByteArray("/tmp/データ/") << "/tmp/データ";
        QTest::newRow("relative is ignored") << QByteArray("share") << QDir::homePath() + "/.local/share";
        // clang-format on
    }
    void data_home_follows_the_base_directory_rules()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, expected);
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        if (xdg.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg);
        const QString home = userDataHome();
        qputenv("XDG_DATA_HOME", old);
        QCOMPARE(home, expected);
    }

    void first_start_seeds_and_leaves_the_program_folder_alone()
    {
        Installed inst;
        const auto before = tree(inst.program);
        DataFolders f = chooseDataFolders(inst.program, false, inst.home);
        const SeedReport report = prepareDataFolders(f);
        QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
        QVERIFY(f.writable);
        QCOMPARE(report.copiedFiles, seedFileNames());
        QCOMPARE(QSet<QString>(report.addedSkins.begin(), report.addedSkins.end()),
                 (QSet<QString>{QStringLiteral("Standard"), QStringLiteral("Night")}));
        for (const QString &name : seedFileNames())
            QCOMPARE(readFile(inst.userData(name)), "installed " + name.toUtf8());
        QCOMPARE(tree(f.skinRoot), tree(skinRoot(inst.program)));
        QVERIFY(!QFileInfo::exists(inst.userData(monthFileName(2001, 5))));
        QCOMPARE(tree(inst.program), before);
        // No half-copied package or temporary file is left for the listing.
        QCOMPARE(QDir(f.skinRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
        QCOMPARE(QDir(f.dataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 seedFileNames().size());
    }

    void later_starts_keep_what_the_user_has_and_add_new_skins()
    {
        Installed inst;
        inst.start();
        // The user's own settings, an edited skin, a removed skin, a sound gone.
        QVERIFY(writeFile(inst.userData(kSettingsFileName), "mine"));
        QVERIFY(writeFile(inst.userSkin("Standard/set.ini"), "edited"));
        QVERIFY(QDir(inst.userSkin("Night")).removeRecursively());
        QVERIFY(QFile::remove(inst.userData(alarmSoundFileNames()[1])));
        // Installed since: a new skin, a newer Standard, and a skin the user
        // already made under the same name.
        inst.addSkin(QStringLiteral("Later"));
        QVERIFY(writeFile(skinRoot(inst.program) + "Standard/set.ini", "upgraded"));
        QVERIFY(writeFile(inst.userSkin("Own/set.ini"), "my own"));
        inst.addSkin(QStringLiteral("Own"));

        DataFolders f = chooseDataFolders(inst.program, false, inst.home);
        const SeedReport report = prepareDataFolders(f);
        QCOMPARE(report.addedSkins, QStringList{QStringLiteral("Later")});
        QCOMPARE(report.copiedFiles, QStringList{alarmSoundFileNames()[1]});
        QCOMPARE(readFile(inst.userData(kSettingsFileName)), QByteArray("mine"));
        QCOMPARE(readFile(inst.userSkin("Standard/set.ini")), QByteArray("edited"));
        QCOMPARE(readFile(inst.userSkin("Own/set.ini")), QByteArray("my own"));
        QVERIFY(!QFileInfo::exists(inst.userSkin("Own/back.bmp")));
        QVERIFY(!QFileInfo::exists(inst.userSkin("Night")));
        QCOMPARE(readFile(inst.userSkin("Later/back.bmp")), QByteArray("BM Later"));
        QVERIFY(listSkins(f.skinRoot).contains(QStringLiteral("Later")));

        // A third start has nothing more to add.
        DataFolders again = chooseDataFolders(inst.program, false, inst.home);
        const SeedReport third = prepareDataFolders(again);
        QVERIFY(third.addedSkins.isEmpty());
        QVERIFY(third.copiedFiles.isEmpty());
    }

    // Kirimo and Tailora seeding at once: each wrote back its own record
    // over the other's, which lost a skin from it (then brought back after
    // the user removed it). Many rounds, since the race is one of timing.
    void both_programs_seeding_at_once_keep_every_offered_skin()
    {
        for (int round = 0; round < 40; ++round) {
            Installed inst;
            for (int i = 0; i < 4; ++i)
                inst.addSkin(QStringLiteral("skin%1").arg(i));
            pid_t children[2];
            for (pid_t &child : children) {
                child = ::fork();
                if (child == 0) {
                    inst.start();
                    ::_exit(0);
                }
                QVERIFY(child > 0);
            }
            for (pid_t child : children) {
                int status = 0;
                QCOMPARE(::waitpid(child, &status, 0), child);
                QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            QStringList offered = QString::fromUtf8(readFile(inst.home + QStringLiteral("/kirimo/.offered-skins")))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            offered.sort();
            QStringList installed = listSkins(skinRoot(inst.program));
            installed.sort();
            QVERIFY2(offered == installed,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(offered.join(','))));
        }
    }

    void portable_use_is_left_as_it_is()
    {
        Installed inst;
        DataFolders f = chooseDataFolders(inst.program, true, inst.home);
        const auto before = tree(inst.program);
        const SeedReport report = prepareDataFolders(f);
        QVERIFY(report.copiedFiles.isEmpty() && report.addedSkins.isEmpty() && report.error.isEmpty());
        QCOMPARE(f.dataFolder, folderBeside(inst.program, kDataFolderName));
        QCOMPARE(tree(inst.program), before);
        QVERIFY(!QFileInfo::exists(inst.home));
    }

    // PREFIX/lib/kirimo/ with its shipped files in PREFIX/share/kirimo/: the
    // share folder is found only where the data folder is there and not
    // beside the programs (a portable folder keeps everything beside them).
    void installed_share_folder_data()
    {
        // clang-format off
        QTest::addColumn<QString>("program");   // below the temporary prefix
        QTest::addColumn<QStringList>("folders"); // made below the prefix
        QTest::addColumn<QString>("share");     // expected, below the prefix; empty: none
        QTest::newRow("installed") << "lib/kirimo" << QStringList{"lib/kirimo", "share/kirimo/データファイル"} << "share/kirimo/";
        QTest::newRow("portable under lib") << "lib/kirimo" << QStringList{"lib/kirimo/データファイル", "share/kirimo/データファイル"} << "";
        QTest::newRow("nothing shipped") << "lib/kirimo" << QStringList{"lib/kirimo", "share/kirimo"} << "";
        QTest::newRow("another folder name") << "lib/きりも" << QStringList{"lib/きりも", "share/kirimo/データファイル"} << "";
        QTest::newRow("not under lib") << "opt/kirimo" << QStringList{"opt/kirimo", "share/kirimo/データファイル"} << "";
        // clang-format on
    }
    void installed_share_folder()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, folders);
        QFETCH(QString, share);
        QTemporaryDir prefix;
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(prefix.filePath(folder)));
        QCOMPARE(installedShareFolder(prefix.filePath(program)), share.isEmpty() ? QString() : prefix.filePath(share));
    }

    // Whoever runs it, root too: the installed program folder and what it
    // ships stay as installed, the data live per user.
    void an_installed_program_folder_is_never_a_data_folder()
    {
        QTemporaryDir prefix;
        const QString program = prefix.filePath(QStringLiteral("lib/kirimo"));
        const QString share = prefix.filePath(QStringLiteral("share/kirimo/"));
        QVERIFY(writeFile(program + QStringLiteral("/Kirimo"), "program"));
        for (const QString &name : seedFileNames())
            QVERIFY(writeFile(folderBeside(share, kDataFolderName) + name, "shipped " + name.toUtf8()));
        QVERIFY(writeFile(skinRoot(share) + QStringLiteral("Standard/set.ini"), "set"));
        QVERIFY(folderWritable(program)); // as for root
        const QMap<QString, QByteArray> before = tree(prefix.path());

        QTemporaryDir home;
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        DataFolders f = chooseDataFolders(program);
        qputenv("XDG_DATA_HOME", old);
        prepareDataFolders(f);

        QVERIFY(f.perUser);
        QVERIFY(f.writable);
        QCOMPARE(f.shipped, share);
        QCOMPARE(f.dataFolder, home.path() + QStringLiteral("/kirimo/データファイル/"));
        QCOMPARE(readFile(f.dataFolder + kSettingsFileName), "shipped " + kSettingsFileName.toUtf8());
        QCOMPARE(readFile(f.skinRoot + QStringLiteral("Standard/set.ini")), QByteArray("set"));
        QCOMPARE(tree(prefix.path()), before);
    }

    void neither_place_writable_reads_the_program_folder()
    {
        Installed inst;
        // A data home that is a file cannot hold folders, for root too.
        QVERIFY(writeFile(inst.home, "not a folder"));
        DataFolders f = chooseDataFolders(inst.program, false, inst.home);
        const SeedReport report = prepareDataFolders(f);
        QVERIFY(!f.writable);
        QVERIFY(!report.error.isEmpty());
        QCOMPARE(f.dataFolder, folderBeside(inst.program, kDataFolderName));
        QCOMPARE(f.skinRoot, skinRoot(inst.program));
        QCOMPARE(readFile(inst.home), QByteArray("not a folder"));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_datafolder.moc"
