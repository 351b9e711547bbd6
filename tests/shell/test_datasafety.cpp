// Every data file of both programs in place of a FIFO or a device: told once,
// never written. On a full disk: the save fails with the
// system's reason, the old bytes stay, nothing is left beside them. The disk
// is a small tmpfs mounted in a private mount namespace of a child; it is
// filled after the model has loaded, so the temporary file is still created
// and its writes meet the full disk (as when another program fills it).

#include "scheduler/alarms/alarmlist.h"
#include "scheduler/schedule/dayfiles.h"
#include "scheduler/schedule/dayrows.h"
#include "scheduler/shell/settings.h"
#include "scheduler/todo/todolists.h"
#include "skin-editor/editormodel.h"
#include "tests/support/filebytes.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kirimo;
using kirimo::test::fileBytes;
using kirimo::test::writeFile;

namespace {

// Lines of `width` characters, in all about `bytes` bytes.
QByteArray numberedLines(const QByteArray &prefix, qsizetype bytes)
{
    QByteArray out;
    // The size is tested before each line is added, so the result runs past the limit by at most
    // one line. With the prefix "item " and 60 bytes, each line takes 8 bytes and the loop stops
    // after eight lines, at 64.
    for (int i = 1; out.size() < bytes; ++i)
        out += prefix + QByteArray::number(i) + "\r\n";
    return out;
}

// Called between a model's load and its save. It leaves the process with code 5 when the filler
// cannot be opened, which the caller then sees as an exit code other than 0.
void fillDisk(const QString &folder)
{
    // Unbuffered, so that each write goes straight to the file system and its result tells whether
    // the bytes found room. With QFile's own buffer a write could succeed although the disk is
    // already full.
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        ::_exit(5);
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block, byte by byte.
    while (filler.write("f", 1) == 1) {
    }
}

// One file kind: the old file's name, how a model of it loads (before the
// disk fills) and then saves a change.
struct Kind {
    const char *file;
    // Works in two steps: the outer function loads the model while there is still room, and the
    // function it returns makes a change and saves it later. The models are held by shared
    // pointers captured in the returned function, so they outlive the loading step.
    std::function<std::function<WriteResult()>(const QString &folder)> loadThenSave;
};

// Turns the result of a list change into the single result the test reports. A change that did
// nothing counts as a failure with its own reason, so it cannot pass for a save that met the full
// disk: the reason would not match the system's text.
WriteResult firstFailure(const ChangeResult &c)
{
    if (!c.changed)
        return WriteResult{false, QStringLiteral("nothing changed"), {}};
    return c.failed.isEmpty() ? WriteResult{} : c.failed.first();
}

// The test rows refer to a kind by its position here. The set.ini entry must stay last, because
// the refusal test leaves out the last entry by counting to size() - 1.
const QList<Kind> &kinds()
{
    static const QList<Kind> all{
        {"2001年5月.dat",
         [](const QString &folder) {
             auto files = std::make_shared<DayFiles>();
             files->setDataFolder(folder);
             return std::function<WriteResult()>([files] {
                 // The month is read only when the save runs, with the disk already full, which is
                 // fine because reading takes no space. Index 22 is the 23rd, since the lines
                 // start with day 1 at index 0.
                 QStringList lines = files->loadMonth(2001, 5).lines;
                 lines[22] = QStringLiteral("23日 会議");
                 return files->saveMonth(2001, 5, lines);
             });
         }},
        {"2001年5月23日.dat",
         [](const QString &folder) {
             auto files = std::make_shared<DayFiles>();
             files->setDataFolder(folder);
             const QString memo = files->loadMemo(2001, 5, 23);
             // The memo read before the disk filled is captured and gets text appended, so what is
             // saved differs from the old bytes and a write that got through would show in the
             // comparison.
             return std::function<WriteResult()>(
                 [files, memo] { return files->saveMemo(2001, 5, 23, memo + QStringLiteral("追記")); });
         }},
        {"ToDo.dat",
         [](const QString &folder) {
             // The paths are joined without a separator, so the folder handed to these loaders has
             // to end in a slash.
             auto lists = std::make_shared<TodoLists>(folder + "ToDo.dat", folder + "ToDo2.dat");
             lists->load();
             return std::function<WriteResult()>(
                 [lists] { return firstFailure(lists->add(QStringLiteral("買い物"))); });
         }},
        {"ToDo2.dat",
         [](const QString &folder) {
             auto lists = std::make_shared<TodoLists>(folder + "ToDo.dat", folder + "ToDo2.dat");
             lists->load();
             return std::function<WriteResult()>([lists] { return firstFailure(lists->removeDone(0)); });
         }},
        {"Ala.dat",
         [](const QString &folder) {
             auto alarms = std::make_shared<AlarmList>(folder + "Ala.dat");
             alarms->load();
             return std::function<WriteResult()>(
                 [alarms] { return firstFailure(alarms->add(QStringLiteral("毎日　 7:30　起きる"))); });
         }},
        {"Yomelo.ini",
         [](const QString &folder) {
             auto settings = std::make_shared<SettingsFile>(folder + "Yomelo.ini");
             settings->load();
             return std::function<WriteResult()>([settings] {
                 // Flips the first check whatever was loaded, 1 to 0 or 0 to 1, so there is a real
                 // difference to save.
                 settings->setChecks({settings->startMinimised() ? 0 : 1, 0, 0});
                 return settings->save();
             });
         }},
        {"skin/s/set.ini",
         [](const QString &folder) {
             auto editor = std::make_shared<EditorModel>();
             editor->setSkinRoot(folder + "skin/");
             // A skin that does not open would make the later save meaningless, so the process
             // ends with code 6 and the exit code check fails.
             if (!editor->openSkin(QStringLiteral("s")))
                 ::_exit(6);
             return std::function<WriteResult()>([editor] {
                 editor->skin().skinXY[0] = qint16(editor->skin().skinXY[0] + 1);
                 return editor->saveSkin();
             });
         }},
    };
    return all;
}

} // namespace

class TestDataSafety : public QObject
{
    Q_OBJECT

private slots:
    void everyKindKeepsItsOldBytes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("old");
        // Each kind gets two rows, one with a small old file and one with a large one. The content
        // follows the file's layout where the layout matters; the other kinds take plain numbered
        // lines.
        for (int k = 0; k < kinds().size(); ++k) {
            const QByteArray file = kinds().at(k).file;
            QByteArray small, large;
            if (file.endsWith("set.ini")) {
                // 76 lines: the picture, 46 numbers, 29 names.
                QByteArray lines = "back.bmp\r\n";
                for (int i = 0; i < 46; ++i)
                    lines += QByteArray::number(i) + "\r\n";
                small = lines + QByteArray("name\r\n").repeated(29);
                large = lines + QByteArray("name\r\n").repeated(28) + QByteArray(60000, 'a') + "\r\n";
            } else if (file == "2001年5月.dat") {
                QByteArray days;
                for (int d = 1; d <= 31; ++d)
                    days += QByteArray::number(d) + "\x93\xfa\r\n"; // "N日"
                small = days;
                // The 31 day rows come first and the bulk follows them, so the rows for the days
                // stay at their places. At about 100 KiB the old file still fits on the 512k disk.
                large = days + numberedLines("after ", 100 * 1024);
            } else if (file == "Yomelo.ini") {
                small = "\x83\x73\x83\x62.wav\r\nStandard\\\r\n0\r\n0\r\n0\r\n";
                large = "\x83\x73\x83\x62.wav\r\n" + QByteArray(60000, 's') + "\\\r\n0\r\n0\r\n0\r\n";
            } else {
                small = numberedLines("item ", 60);
                large = numberedLines("item ", 100 * 1024);
            }
            QTest::newRow(file + " small") << k << small;
            QTest::newRow(file + " large") << k << large;
        }
    }
    void everyKindKeepsItsOldBytes()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, old);
        QTemporaryDir dir;
        // The lambda cannot use QCOMPARE, which leaves the enclosing function with a plain return.
        // It hands back a report of four lines instead: the ok flag, the reason, whether the old
        // bytes are unchanged, and the names in the folder. These are checked after the run.
        const kirimo::test::SmallDiskRun run =
            kirimo::test::runOnSmallDisk(dir.path(), "512k", [&]() -> std::optional<QByteArray> {
                const QString folder = dir.path() + QLatin1Char('/');
                const Kind &k = kinds().at(kind);
                const QString path = folder + QString::fromUtf8(k.file);
                const QString fileFolder = QFileInfo(path).path();
                if (!QDir().mkpath(fileFolder) || !writeFile(path, old))
                    return std::nullopt;
                if (QByteArray(k.file) == "ToDo2.dat" && !writeFile(folder + "ToDo.dat", "open\r\n"))
                    return std::nullopt;
                const std::function<WriteResult()> save = k.loadThenSave(folder);
                fillDisk(dir.path());
                const WriteResult r = save();
                // Hidden files are listed too, because a temporary file may have a name starting
                // with a dot. The filler is dropped from the list as it belongs to the test.
                QStringList beside = QDir(fileFolder).entryList(QDir::Files | QDir::Hidden);
                beside.removeAll(QStringLiteral("filler"));
                return QByteArray::number(r.ok) + '\n' + QString(r.reason).toUtf8() + '\n'
                       + QByteArray::number(fileBytes(path) == old) + '\n' + beside.join(QLatin1Char(' ')).toUtf8();
            });
        if (!run.mounted)
            QSKIP("cannot mount a small file system here (needs root)");
        QCOMPARE(run.exitCode, 0);
        const QByteArray &report = run.report;
        const QList<QByteArray> f = report.split('\n');
        // Exactly four fields also means that the reason holds no line break, since one would
        // split the report further.
        QCOMPARE(f.size(), 4);
        QCOMPARE(f[0], QByteArray("0")); // the failure is returned
        QCOMPARE(f[1], QByteArray(std::strerror(ENOSPC)));
        QCOMPARE(f[2], QByteArray("1")); // the old bytes, whole
        // The folder listing has bare names, so "skin/s/set.ini" has to be looked up as "set.ini".
        const QString file = QFileInfo(QString::fromUtf8(kinds().at(kind).file)).fileName();
        QVERIFY2(f[3].split(' ').contains(file.toUtf8()), f[3].constData());
        QVERIFY2(!f[3].contains("kirimo-save"), f[3].constData()); // nothing left beside
    }

    // Each model reads a FIFO (or a device) at its file's place as empty at
    // once, gives the refusal once, and its saves never write over it.
    void refusedFileIsToldOnceAndNeverWritten_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("what");
        for (int k = 0; k < kinds().size() - 1; ++k) { // set.ini: the package is refused as a whole
            QTest::newRow(QByteArray(kinds().at(k).file) + " FIFO") << k << QStringLiteral("fifo");
            QTest::newRow(QByteArray(kinds().at(k).file) + " /dev/zero") << k << QStringLiteral("zero");
        }
    }
    void refusedFileIsToldOnceAndNeverWritten()
    {
        QFETCH(int, kind);
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString file = QString::fromUtf8(kinds().at(kind).file);
        const QString path = folder + file;
        // A link to /dev/zero stands in for the device, since making a device node would need
        // root. Both are places a careless read would hang on: opening a FIFO waits for a writer,
        // and /dev/zero has no end.
        if (what == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        QStringList told;
        if (file == "ToDo.dat" || file == "ToDo2.dat") {
            TodoLists lists(folder + "ToDo.dat", folder + "ToDo2.dat");
            lists.load();
            told = lists.refusals();
            QVERIFY(lists.openItems().isEmpty() && lists.doneItems().isEmpty());
            // The change must report no failed write although nothing may be written to the
            // refused place. complete(0) then acts on the item just added, as the open list was
            // empty before.
            QVERIFY(lists.add(QStringLiteral("買い物")).failed.isEmpty());
            QVERIFY(lists.complete(0).failed.isEmpty());
        } else if (file == "Ala.dat") {
            AlarmList alarms(path);
            alarms.load();
            // An empty refusal would still make the list one entry long. It is the later check for
            // the path in the text that proves something was told.
            told << alarms.refusal();
            QVERIFY(alarms.add(QStringLiteral("毎日　 7:30　起きる")).failed.isEmpty());
        } else if (file == "Yomelo.ini") {
            SettingsFile settings(path);
            settings.load();
            told << settings.refusal();
            settings.setChecks({1, 0, 0});
            QVERIFY(settings.save());
        } else {
            DayFiles files;
            files.setDataFolder(folder);
            // Even with no readable month file the lines must reach at least to index 22, because
            // the 23rd is changed below.
            QStringList month = files.loadMonth(2001, 5).lines;
            const QString memo = files.loadMemo(2001, 5, 23);
            QVERIFY(memo.isEmpty());
            // Taking the refusals also clears them, so the second round of loads further down
            // shows whether the same file would be told again. Month and memo are both loaded, but
            // only one of them is refused in a row.
            told = files.takeRefusals();
            month[22] = QStringLiteral("23日 会議");
            QVERIFY(files.saveMonth(2001, 5, month));
            QVERIFY(files.saveMemo(2001, 5, 23, QStringLiteral("メモ")));
            files.loadMonth(2001, 5);
            files.loadMemo(2001, 5, 23);
            QCOMPARE(files.takeRefusals(), QStringList()); // told once
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(path)), qPrintable(told.first()));
        // lstat looks at the link itself, where stat would follow it to the device. A save that
        // renamed a new file into place would leave a regular file here and fail the check.
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(what == "fifo" ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    }
};

QTEST_GUILESS_MAIN(TestDataSafety)
#include "test_datasafety.moc"
