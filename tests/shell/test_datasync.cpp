// The main window while another program changes its data folder: a file
// nobody is editing shows what came in; an edit not yet saved keeps both
// texts and is told once; the program's own saves are no change; conflict
// copies of sync tools are told once and left alone.

#include "scheduler/schedule/schedulebook.h"
#include "scheduler/shell/datasync.h"
#include "scheduler/shell/mainwindow.h"
#include "shared/conflictnames.h"
#include "shared/dataplace.h"
#include "shared/datawatch.h"
#include "shared/textfile.h"
#include "shared/ui/notify.h"
#include "tests/support/fakeclock.h"
#include "tests/support/startedkirimo.h"

#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kirimo;

namespace {

// Both files belong to 23 May 2001, the day the fake clock shows, so they are the month and the
// memo the window has open after its start.
const QString kMonth = QStringLiteral("2001年5月.dat");
const QString kMemo = QStringLiteral("2001年5月23日.dat");

// Another computer's edit as a sync tool brings it: a temporary file renamed
// into place, past the file layer.
void writeOutside(const QString &path, const QByteArray &bytes)
{
    // The temporary file lies in the same folder, so the rename swaps the content in one step and
    // the watching program cannot catch the file half written.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile f(tmp);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    // std::rename replaces a file that is already there, whereas QFile::rename would refuse. The
    // file is closed first so that buffered bytes are in it before it takes its final name.
    QCOMPARE(std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()), 0);
}

// Builds a whole month of 31 rows in which one day has an entry. For day 23 and "x", row 22 reads
// "23日 x" and the other rows hold just their day, such as "1日".
QByteArray monthWith(int day, const QString &entry)
{
    QStringList rows;
    for (int d = 1; d <= 31; ++d)
        rows << (d == day ? QStringLiteral("%1日 %2").arg(d).arg(entry) : QStringLiteral("%1日").arg(d));
    return encodeLines(rows);
}

// The started program with the folder watching attached to its window. As a member of the derived
// struct, the DataSync is destroyed before anything the base holds, so it goes before what it
// points to.
struct Synced : test::StartedKirimo {
    std::unique_ptr<DataSync> sync;
    Formsukejyuru &start()
    {
        Formsukejyuru &w = StartedKirimo::start();
        sync = std::make_unique<DataSync>(&w);
        sync->start(0);
        return w;
    }
    QStringList conflictCopies() const
    {
        // Finds only the copies this program names itself; those of sync tools follow other
        // patterns and are not counted. The names come back without the folder.
        return QDir(folder.dataFolder()).entryList({QStringLiteral("* (競合 *")}, QDir::Files);
    }
};

} // namespace

class TestDataSync : public QObject
{
    Q_OBJECT
    test::FakeClock clock{QDateTime(QDate(2001, 5, 23), QTime(11, 0))};
    // Collects the messages of the running case through the sink set in initTestCase. It is
    // emptied before each case and again once the window has started.
    QStringList told;
    QTemporaryDir config;

    // Started without a skin: that message is not what these cases look at.
    Formsukejyuru &start(Synced &s)
    {
        Formsukejyuru &w = s.start();
        told.clear();
        return w;
    }
    QPlainTextEdit *box(Formsukejyuru &w, const char *name) { return w.findChild<QPlainTextEdit *>(name); }

private slots:
    void initTestCase()
    {
        // The chosen data folder is remembered in the configuration folder.
        QVERIFY(config.isValid());
        // Has to be set before the first window starts, so that a data folder chosen in a test is
        // remembered in the temporary folder and not in the configuration of whoever runs the
        // tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        setNotifySink([this](const QString &m) { told << m; });
    }
    void init() { told.clear(); }

    void unchangedFilesShowWhatCameIn()
    {
        Synced s;
        Formsukejyuru &w = start(s);
        // Written after the start but before the panel is opened. The check below does not wait,
        // so the list is expected to be read by the time switchPanel returns.
        s.folder.writeData(QStringLiteral("ToDo.dat"), encodeCp932(QStringLiteral("牛乳\r\n")));
        w.switchPanel(Formsukejyuru::Todo);
        auto *todo = w.findChild<QListView *>("ListToDomi");
        QCOMPARE(todo->model()->rowCount(), 1);

        writeOutside(s.folder.dataFolder() + kMonth, monthWith(23, QStringLiteral("外から")));
        writeOutside(s.folder.dataFolder() + kMemo, encodeCp932(QStringLiteral("向こうのメモ\r\n")));
        writeOutside(s.folder.dataFolder() + QStringLiteral("ToDo.dat"), encodeCp932(QStringLiteral("牛乳\r\n卵\r\n")));
        writeOutside(s.folder.dataFolder() + QStringLiteral("Ala.dat"),
                     encodeCp932(QStringLiteral("毎日　 9:05　朝\r\n")));
        auto *days = w.findChild<QListWidget *>("Listhiniti");
        // The change arrives through the event loop, so this check retries until it shows. The
        // entry box is then compared without waiting, since it has to change together with the
        // list.
        QTRY_COMPARE(days->item(22)->text(), QStringLiteral("23日 外から"));
        QCOMPARE(box(w, "Textsukejyuru")->toPlainText(), QStringLiteral("外から"));
        QTRY_COMPARE(box(w, "Textmemo")->toPlainText(), QStringLiteral("向こうのメモ"));
        QTRY_COMPARE(todo->model()->rowCount(), 2);
        QTRY_COMPARE(w.findChild<QListView *>("ListAla")->model()->rowCount(), 1);
        QVERIFY(s.conflictCopies().isEmpty());
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'|')));
    }

    void unsavedEditKeepsBothTexts_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QByteArray>("ours");
        QTest::addColumn<QString>("concerns");
        // Each row gives the full bytes expected in both files. The typed text is plain ASCII
        // because keyClicks types it, and the memo is expected to gain a line end when saved.
        QTest::newRow("entry") << "Textsukejyuru" << kMonth << monthWith(23, QStringLiteral("あちら"))
                               << monthWith(23, QStringLiteral("ours")) << "2001年5月の予定";
        QTest::newRow("memo") << "Textmemo" << kMemo << encodeCp932(QStringLiteral("あちら\r\n"))
                              << QByteArray("ours\r\n") << "2001年5月23日のメモ";
    }
    void unsavedEditKeepsBothTexts()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, file);
        QFETCH(QByteArray, theirs);
        QFETCH(QByteArray, ours);
        QFETCH(QString, concerns);
        Synced s;
        Formsukejyuru &w = start(s);
        // A delay of a minute keeps the autosave out of the case. With a short one, the typed text
        // could be saved before the outside change arrives, and there would be no unsaved edit to
        // protect.
        w.scheduleBook()->setAutosaveDelay(60000);
        QPlainTextEdit *edit = box(w, boxName.toLatin1().constData());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ours"));

        writeOutside(s.folder.dataFolder() + file, theirs);
        QTRY_COMPARE(s.conflictCopies().size(), 1);
        const QString copy = s.conflictCopies().constFirst();
        // The name depends only on the file and the time, so the fixed clock makes it predictable.
        QCOMPARE(copy, ownConflictName(file, clock.now()));
        // The incoming bytes move to the copy unchanged, while the user's text takes the original
        // name. It is written there as part of handling the conflict, as the autosave is still far
        // off.
        QCOMPARE(s.folder.readData(copy), theirs);
        QCOMPARE(s.folder.readData(file), ours);
        QCOMPARE(edit->toPlainText(), QStringLiteral("ours"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.constFirst().contains(concerns) && told.constFirst().contains(copy), qPrintable(told.first()));
        // The copy is ours: no second message when the folder is looked at.
        s.sync->watch().checkNow();
        QCOMPARE(told.size(), 1);
    }

    // A memo whose write failed is still the user's edit: a change from
    // outside while the write waits keeps both texts instead of reading the
    // file in over the memo.
    void memoWaitingToBeWrittenKeepsBothTexts()
    {
        Synced s;
        Formsukejyuru &w = start(s);
        w.scheduleBook()->setAutosaveDelay(60000);
        // A folder where the file should be: no replacement can be renamed onto it.
        const QString memo = s.folder.dataFolder() + kMemo;
        QVERIFY(QDir().mkpath(memo + QStringLiteral("/x")));
        QPlainTextEdit *edit = box(w, "Textmemo");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ours"));
        // The failed save returns false, gives one message and leaves the memo marked as edited.
        // That mark is what the second half of the case relies on.
        QVERIFY(!w.scheduleBook()->saveMemo());
        QCOMPARE(told.size(), 1);
        QVERIFY(w.scheduleBook()->memoEdited());

        // The folder has to go first, or the outside file could not be renamed to this place
        // either.
        QVERIFY(QDir(memo).removeRecursively());
        const QByteArray theirs = encodeCp932(QStringLiteral("あちら\r\n"));
        writeOutside(memo, theirs);
        QTRY_COMPARE(s.conflictCopies().size(), 1);
        QCOMPARE(s.folder.readData(s.conflictCopies().constFirst()), theirs);
        QCOMPARE(s.folder.readData(kMemo), QByteArray("ours\r\n"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("ours"));
        // Settling the conflict has written the user's text, so the memo no longer counts as
        // edited.
        QVERIFY(!w.scheduleBook()->memoEdited());
    }

    // The report of a save may come after the user typed on.
    void ownSaveIsNoChange()
    {
        Synced s;
        Formsukejyuru &w = start(s);
        w.scheduleBook()->setAutosaveDelay(60000);
        QPlainTextEdit *entry = box(w, "Textsukejyuru");
        QTest::keyClicks(entry, QStringLiteral("a"));
        QVERIFY(w.scheduleBook()->saveMonth());
        // The second letter is typed after the save and stays unsaved. If the report of the
        // program's own save were taken for an outside change, this open edit would lead to a
        // conflict copy and a message.
        QTest::keyClicks(entry, QStringLiteral("b"));
        s.sync->watch().checkNow();
        // Waits three times the settling time, so that a late report of the save would have been
        // handled before the checks.
        QTest::qWait(3 * DataWatch::kSettleMs);
        QVERIFY(s.conflictCopies().isEmpty());
        QCOMPARE(told, QStringList());
        QCOMPARE(entry->toPlainText(), QStringLiteral("ab"));
    }

    void syncToolsConflictCopiesAreToldOnceAndKept()
    {
        Synced s;
        // A name in a sync tool's manner, with a marker, date, time and identifier between the
        // original name and its extension. The program has to find the memo's day in it for the
        // message.
        const QString copy = QStringLiteral("2001年5月23日.sync-conflict-20010523-105900-ABCDEF7.dat");
        Formsukejyuru &w = start(s);
        writeOutside(s.folder.dataFolder() + copy, encodeCp932(QStringLiteral("もう一方\r\n")));
        QTRY_COMPARE(told.size(), 1);
        QVERIFY(told.constFirst().contains(copy));
        QVERIFY(told.constFirst().contains(QStringLiteral("2001年5月23日のメモ")));
        // A second, unrelated change makes the program look at the folder again. Once it shows,
        // the message count proves that the copy was not told a second time.
        writeOutside(s.folder.dataFolder() + kMonth, monthWith(1, QStringLiteral("x")));
        QTRY_COMPARE(w.findChild<QListWidget *>("Listhiniti")->item(0)->text(), QStringLiteral("1日 x"));
        QCOMPARE(told.size(), 1);
        QVERIFY(box(w, "Textmemo")->toPlainText().isEmpty());
        w.shutDown(false);
        QVERIFY(s.folder.hasData(copy));
    }

    void movedDataAreCopiedAndUsed()
    {
        Synced s;
        s.folder.writeData(kMonth, monthWith(23, QStringLiteral("会議")));
        s.folder.writeData(kMemo, encodeCp932(QStringLiteral("資料\r\n")));
        s.folder.writeData(QStringLiteral("ToDo.dat"), encodeCp932(QStringLiteral("牛乳\r\n")));
        // A sound file lies among the data to show that the move takes more than the text files.
        s.folder.writeData(QStringLiteral("ピッ.wav"), QByteArray("RIFF....", 8));
        Formsukejyuru &w = start(s);
        QTemporaryDir synced;
        const QString to = synced.path() + QLatin1Char('/');
        QStringList lockedFolders;
        // Stands in for taking the lock on a folder: it records each request in order and grants
        // it. The case expects two calls, the new folder first and then an empty name.
        s.sync->setRelock([&](const QString &folder) {
            lockedFolders << folder;
            return true;
        });
        // Answers in place of a dialog, which would block the test. The path has no slash at its
        // end, yet the data folder in use afterwards must have one.
        s.sync->setFolderChooser([&] { return synced.path(); });
        w.switchPanel(Formsukejyuru::Settings);
        auto *button = w.findChild<QPushButton *>("ComDataFolder");
        QVERIFY(button && button->isVisible());
        button->click();

        // Each file is compared with the one in the old folder, so this shows both that the copy
        // is whole and that the original is still there.
        for (const QString &name : {kMonth, kMemo, QStringLiteral("ToDo.dat"), QStringLiteral("ピッ.wav")}) {
            QFile f(to + name);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            QCOMPARE(f.readAll(), s.folder.readData(name));
        }
        QCOMPARE(w.context().dataFolder, to);
        QCOMPARE(chosenDataFolder(s.folder.dataFolder()), to);
        QCOMPARE(lockedFolders, (QStringList{to, QString()}));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.constFirst().contains(QDir::toNativeSeparators(s.folder.dataFolder())));

        // From now on everything is written into the new folder only.
        w.switchPanel(Formsukejyuru::Schedule);
        w.scheduleBook()->setAutosaveDelay(60000);
        QTest::keyClicks(box(w, "Textmemo"), QStringLiteral("+"));
        // Saves at once in spite of the long autosave delay. The cursor stood at the start of the
        // memo, so the typed sign comes before the old text.
        QVERIFY(w.scheduleBook()->shutDownSave());
        QFile memo(to + kMemo);
        QVERIFY(memo.open(QIODevice::ReadOnly));
        QCOMPARE(memo.readAll(), encodeCp932(QStringLiteral("+資料\r\n")));
        QCOMPARE(s.folder.readData(kMemo), encodeCp932(QStringLiteral("資料\r\n")));
        // And another computer's change there shows.
        writeOutside(to + kMonth, monthWith(23, QStringLiteral("向こう")));
        QTRY_COMPARE(w.findChild<QListWidget *>("Listhiniti")->item(22)->text(), QStringLiteral("23日 向こう"));
        // The configuration folder is shared by all cases, so the choice is set back here and does
        // not carry over into the next one.
        QVERIFY(rememberDataFolder(s.folder.dataFolder(), s.folder.dataFolder()));
    }

    // The chosen folder may hold another computer's data already: none of
    // it is replaced, and ours is kept beside what differs.
    void filesThereAlreadyAreKept()
    {
        Synced s;
        s.folder.writeData(kMonth, monthWith(23, QStringLiteral("こちら")));
        s.folder.writeData(QStringLiteral("ToDo.dat"), QByteArray("same\r\n"));
        Formsukejyuru &w = start(s);
        QTemporaryDir synced;
        const QString to = synced.path() + QLatin1Char('/');
        writeOutside(to + kMonth, monthWith(23, QStringLiteral("あちら")));
        writeOutside(to + QStringLiteral("ToDo.dat"), QByteArray("same\r\n"));
        QVERIFY(s.sync->moveDataFolder(to));
        QFile theirs(to + kMonth);
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), monthWith(23, QStringLiteral("あちら")));
        const QString beside = ownConflictName(kMonth, clock.now());
        QFile ours(to + beside);
        QVERIFY(ours.open(QIODevice::ReadOnly));
        QCOMPARE(ours.readAll(), monthWith(23, QStringLiteral("こちら")));
        QCOMPARE(QDir(to).entryList(QDir::Files).size(), 3);
        // The window goes on with the file that was already in the chosen folder, not with the
        // month it showed before the move.
        QCOMPARE(w.findChild<QListWidget *>("Listhiniti")->item(22)->text(), QStringLiteral("23日 あちら"));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.constFirst().contains(beside));
        s.sync->watch().checkNow();
        QCOMPARE(told.size(), 1);
        QVERIFY(rememberDataFolder(s.folder.dataFolder(), s.folder.dataFolder()));
    }

    void refusedMovesLeaveEverything_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("lockHeld");
        QTest::newRow("no such folder") << "missing" << false;
        QTest::newRow("the folder in use") << "same" << false;
        QTest::newRow("another Kirimo's folder") << "other" << true;
    }
    void refusedMovesLeaveEverything()
    {
        QFETCH(QString, target);
        QFETCH(bool, lockHeld);
        Synced s;
        s.folder.writeData(kMonth, monthWith(23, QStringLiteral("会議")));
        Formsukejyuru &w = start(s);
        QTemporaryDir other;
        // The first target is never created, the second is the folder already in use, and the
        // third exists and is empty but its lock is refused below. Only in the last row does the
        // refusal come from the lock.
        const QString to = target == QLatin1String("missing") ? other.path() + QStringLiteral("/none/")
                           : target == QLatin1String("same")  ? s.folder.dataFolder()
                                                              : other.path() + QLatin1Char('/');
        s.sync->setRelock([&](const QString &) { return !lockHeld; });
        QVERIFY(!s.sync->moveDataFolder(to));
        QCOMPARE(w.context().dataFolder, s.folder.dataFolder());
        QCOMPARE(chosenDataFolder(s.folder.dataFolder()), QString());
        QCOMPARE(told.size(), 1);
        // Nothing may have been copied before the lock was refused. The other rows have no empty
        // folder to check: one does not exist and the other holds the data.
        if (target == QLatin1String("other"))
            QVERIFY(QDir(to).isEmpty());
    }
};

QTEST_MAIN(TestDataSync)
#include "test_datasync.moc"
