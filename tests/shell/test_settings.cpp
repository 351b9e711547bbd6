// The settings panel and Yomelo.ini: what each choice writes, what start-up
// reads, that start-up neither saves nor plays, what the preview plays, and a
// write that fails.

#include "scheduler/common/appcontext.h"
#include "scheduler/shell/settingspanel.h"
#include "scheduler/shell/skinchoice.h"
#include "shared/ui/notify.h"
#include "tests/support/fakesoundbackend.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/stagedfolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QtTest>
#include <memory>

using namespace kirimo;
using namespace kirimo::test;

namespace {

// Code page 932 bytes of the sound file names, spelt out so that the test does
// not lean on the conversion it checks.
const QByteArray kPi = "\x83\x73\x83\x62.wav";            // ピッ.wav
const QByteArray kPiano = "\x83\x73\x83\x41\x83\x6d.wav"; // ピアノ.wav
const QByteArray kPa = "\x82\xcf.wav";                    // ぱ.wav

QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// A program folder with three skins (one without set.ini), a stray file in
// the skin root and the three sounds in the data folder, and the main window
// with its settings panel, sounding through a fake.
struct Fixture {
    FakeSoundBackend sound;
    StagedFolder folder{QStringLiteral("Kirimo test")};
    AppContext ctx;
    QWidget window;
    std::unique_ptr<SettingsPanel> panel;
    QStringList notices;

    explicit Fixture(const std::optional<QByteArray> &settingsFile)
    {
        ctx.programFolder = folder.path();
        ctx.dataFolder = folder.dataFolder();
        ctx.skinRootPath = folder.skinRoot();
        for (const char *skin : {"blue", "green"}) {
            QDir().mkpath(ctx.skinRootPath + skin);
            QFile f(ctx.skinRootPath + skin + "/set.ini");
            f.open(QIODevice::WriteOnly);
        }
        QDir().mkpath(ctx.skinRootPath + "bare");
        QFile stray(ctx.skinRootPath + "notes.txt");
        stray.open(QIODevice::WriteOnly);
        for (const char *name : {"ピッ.wav", "ピアノ.wav", "ぱ.wav"})
            folder.writeData(name, "RIFF");
        if (settingsFile)
            folder.writeData("Yomelo.ini", *settingsFile);
        setNotifySink([this](const QString &m) { notices.append(m); });
        panel = std::make_unique<SettingsPanel>(&window, ctx);
    }
    ~Fixture() { setNotifySink(nullptr); }

    // What start-up does with the settings (read them, list the skins) while
    // the window is hidden; then the window is shown (at the end of start-up,
    // or from the tray) with the settings panel.
    bool startUp()
    {
        const bool hidden = panel->readSettings();
        panel->listSkins();
        return hidden;
    }
    void showPanel()
    {
        window.resize(300, 300);
        window.show();
        int y = 0;
        for (QWidget *w :
             {static_cast<QWidget *>(sounds()), static_cast<QWidget *>(skins()), static_cast<QWidget *>(check())}) {
            w->move(10, y += 40);
            w->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QComboBox *sounds() const { return window.findChild<QComboBox *>("Comoto"); }
    QComboBox *skins() const { return window.findChild<QComboBox *>("Comskin"); }
    QCheckBox *check(int i = 0) const { return window.findChild<QCheckBox *>(QString("Check(%1)").arg(i)); }
    QStringList heard() const { return sound.heard(folder.dataFolder()); }

    // A choice as the user makes it: open the list, click the entry.
    static void choose(QComboBox *combo, const QString &entry)
    {
        const int index = combo->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        const QRect rect = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(!view->isVisible());
    }

    // "sound:ピアノ", "skin:green", "check".
    void act(const QString &action)
    {
        if (action == "check")
            QTest::mouseClick(check(), Qt::LeftButton);
        else if (action.startsWith("sound:"))
            choose(sounds(), action.mid(6));
        else if (action.startsWith("skin:"))
            choose(skins(), action.mid(5));
        else
            QFAIL(qPrintable("unknown action " + action));
    }
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void choicesWriteTheFile_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("before");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QByteArray>("after");

        const std::optional<QByteArray> none;
        const QByteArray usual = crlf({kPi, "blue\\", "0", "0", "0"});

        QTest::newRow("a sound, no file before")
            << none << QStringList{"sound:ピアノ"} << crlf({kPiano, "", "0", "0", "0"});
        QTest::newRow("each sound") << std::optional(usual) << QStringList{"sound:ピアノ", "sound:ぱ", "sound:ピッ"}
                                    << usual;
        QTest::newRow("a skin, then a sound keeps the skin")
            << std::optional(usual) << QStringList{"skin:green", "sound:ぱ"} << crlf({kPa, "green\\", "0", "0", "0"});
        QTest::newRow("a skin without set.ini")
            << std::optional(usual) << QStringList{"skin:bare"} << crlf({kPi, "bare\\", "0", "0", "0"});
        QTest::newRow("tick start hidden")
            << std::optional(usual) << QStringList{"check"} << crlf({kPi, "blue\\", "1", "0", "0"});
        QTest::newRow("tick, untick, then a skin")
            << std::optional(usual) << QStringList{"check", "check", "skin:green"}
            << crlf({kPi, "green\\", "0", "0", "0"});
        QTest::newRow("untick a start-hidden file")
            << std::optional(crlf({kPi, "blue\\", "1", "0", "0"})) << QStringList{"check"} << usual;
        // A short or odd file is written back whole: five lines, 4 and 5 "0".
        QTest::newRow("short file") << std::optional(QByteArray(kPiano + "\n")) << QStringList{"check"}
                                    << crlf({kPiano, "", "1", "0", "0"});
        QTest::newRow("lines 4 and 5 are not kept") << std::optional(crlf({kPi, "blue\\", "0", "1", "1", "extra"}))
                                                    << QStringList{"check"} << crlf({kPi, "blue\\", "1", "0", "0"});
        QTest::newRow("a skin no longer installed stays until another is chosen")
            << std::optional(crlf({"", "gone\\", "0", "0", "0"})) << QStringList{"sound:ピッ"}
            << crlf({kPi, "gone\\", "0", "0", "0"});
    }

    void choicesWriteTheFile()
    {
        QFETCH(std::optional<QByteArray>, before);
        QFETCH(QStringList, actions);
        QFETCH(QByteArray, after);

        Fixture f(before);
        f.startUp();
        f.showPanel();
        for (const QString &action : actions)
            f.act(action);
        QCOMPARE(f.folder.readData("Yomelo.ini"), after);
        QVERIFY(f.notices.isEmpty());
    }

    void startUpReads_data()
    {
        // clang-format off
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("sound");
        QTest::addColumn<QString>("skin"); // selected in Comskin, empty for none
        QTest::addColumn<QString>("soundFile");
        QTest::addColumn<QString>("skinName");

        // LF line ends and missing lines, so that a rewrite would show.
        QTest::newRow("no file") << std::optional<QByteArray>() << false << -1 << "" << "" << "";
        QTest::newRow("start hidden") << std::optional(kPiano + "\nblue\\\n1") << true << 1 << "blue"
                                      << "ピアノ.wav" << "blue\\";
        QTest::newRow("start hidden, blanks around") << std::optional(kPa + "\ngreen\\\n 1 \n0\n0\n") << true << 2
                                                     << "green" << "ぱ.wav" << "green\\";
        QTest::newRow("shown") << std::optional(kPi + "\nbare\\\n0\n") << false << 0 << "bare" << "ピッ.wav"
                               << "bare\\";
        QTest::newRow("option not a number") << std::optional(kPi + "\nblue\\\nyes\n") << false << 0 << "blue"
                                             << "ピッ.wav" << "blue\\";
        QTest::newRow("option another number") << std::optional(kPi + "\nblue\\\n2\n") << false << 0 << "blue"
                                               << "ピッ.wav" << "blue\\";
        QTest::newRow("option missing") << std::optional(kPi + "\nblue\\\n") << false << 0 << "blue"
                                        << "ピッ.wav" << "blue\\";
        QTest::newRow("sound of another case, skin not installed")
            << std::optional(QByteArray("\x83\x73\x83\x62.WAV\r\ngone\\\r\n0\r\n")) << false << -1 << "" << "ピッ.WAV"
            << "gone\\";
        QTest::newRow("no skin") << std::optional(kPi + "\r\n\r\n0\r\n") << false << 0 << "" << "ピッ.wav" << "";
        // clang-format on
    }

    void startUpReads()
    {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(bool, hidden);
        QFETCH(int, sound);
        QFETCH(QString, skin);
        QFETCH(QString, soundFile);
        QFETCH(QString, skinName);

        Fixture f(file);
        QCOMPARE(f.startUp(), hidden);
        QCOMPARE(f.check()->isChecked(), hidden);
        QCOMPARE(f.sounds()->currentIndex(), sound);
        QCOMPARE(f.skins()->currentIndex() < 0 ? QString() : f.skins()->currentText(), skin);
        QCOMPARE(f.ctx.soundFile, soundFile);
        QCOMPARE(f.ctx.skinName, skinName);
        QCOMPARE(f.panel->nextSkin(), skinName);

        // Start-up neither saves nor plays.
        QCOMPARE(f.heard(), QStringList());
        QCOMPARE(f.folder.hasData("Yomelo.ini"), file.has_value());
        if (file)
            QCOMPARE(f.folder.readData("Yomelo.ini"), *file);
    }

    void skinListFollowsTheFolders()
    {
        Fixture f(std::nullopt);
        f.startUp();
        QStringList listed;
        for (int i = 0; i < f.skins()->count(); ++i)
            listed << f.skins()->itemText(i);
        listed.sort();
        QCOMPARE(listed, (QStringList{"bare", "blue", "green"}));
    }

    // While the window is hidden (start-up, or in the tray) no event of the
    // panel saves or plays, whatever raises it.
    void hiddenWindowIgnoresEveryEvent()
    {
        Fixture f(std::nullopt);
        f.startUp();
        f.sounds()->setCurrentIndex(1);
        emit f.sounds()->activated(1);
        f.skins()->setCurrentIndex(0);
        emit f.skins()->activated(0);
        f.check()->click();
        QCOMPARE(f.heard(), QStringList());
        QVERIFY(!f.folder.hasData("Yomelo.ini"));
        QCOMPARE(f.ctx.soundFile, QString());
    }

    // Each choice plays the chosen file of the data folder once from its
    // start, cutting off the sound before; a missing file is silent.
    void soundChoicePreviews_data()
    {
        // clang-format off
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("soundFile");

        QTest::newRow("one choice") << "" << QStringList{"sound:ぱ"} << QStringList{"start ぱ.wav"} << "ぱ.wav";
        QTest::newRow("another while it sounds")
            << "" << QStringList{"sound:ぱ", "sound:ピッ"}
            << QStringList{"start ぱ.wav", "stop ぱ.wav", "start ピッ.wav"} << "ピッ.wav";
        QTest::newRow("the same again")
            << "" << QStringList{"sound:ピアノ", "sound:ピアノ"}
            << QStringList{"start ピアノ.wav", "stop ピアノ.wav", "start ピアノ.wav"} << "ピアノ.wav";
        QTest::newRow("file missing") << "ぱ.wav" << QStringList{"sound:ぱ"} << QStringList() << "ぱ.wav";
        // clang-format on
    }

    void soundChoicePreviews()
    {
        QFETCH(QString, missing);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, heard);
        QFETCH(QString, soundFile);

        Fixture f(std::nullopt);
        if (!missing.isEmpty())
            f.folder.removeData(missing);
        f.startUp();
        f.showPanel();
        for (const QString &action : actions)
            f.act(action);
        QCOMPARE(f.heard(), heard);
        QCOMPARE(f.ctx.soundFile, soundFile);
        QVERIFY(f.notices.isEmpty());
    }

    // A folder in the way of the file makes every write fail.
    // A 40-byte GIF of 4096 x 4096 as the background made a 4098 x 4098
    // window: such a skin is refused with the reason, and another is used.
    void backgroundLargerThanTheScreenIsRefused()
    {
        const StagedFolder folder{QStringLiteral("big skins")};
        const QString root = folder.path() + QStringLiteral("/big-skins/");
        const QSize screen = QGuiApplication::primaryScreen()->size();
        SkinModel model;
        model.backPicture = QStringLiteral("back.gif");
        for (const auto &[name, size] :
             {std::pair{QStringLiteral("big"), screen}, std::pair{QStringLiteral("small"), QSize(300, 200)}}) {
            QVERIFY(QDir().mkpath(root + name));
            QVERIFY(saveSkin(root + name + QStringLiteral("/set.ini"), model));
            QVERIFY(test::writeFile(root + name + QStringLiteral("/back.gif"),
                                    test::gifDeclaring(size.width(), size.height())));
        }
        const QString problem = skinProblem(root, QStringLiteral("big\\"));
        QVERIFY2(problem.contains(QStringLiteral("画面")), qPrintable(problem));
        const SkinChoice choice = chooseSkin(root, QStringLiteral("big\\"));
        QCOMPARE(choice.skinName, QStringLiteral("small\\"));
        QCOMPARE(choice.problem, problem);
    }
    void failedWriteKeepsTheChoiceAndWritesNextTime()
    {
        Fixture f(std::nullopt);
        QVERIFY(QDir().mkpath(f.folder.dataFolder() + "Yomelo.ini"));
        f.startUp();
        f.showPanel();
        f.act("sound:ピアノ");
        QCOMPARE(f.notices.size(), 1);
        // What failed in Japanese, then the system's reason on its own line.
        const QStringList lines = f.notices.first().split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QString("設定を保存できませんでした（Yomelo.ini）。"));
        QVERIFY(!lines.last().isEmpty());
        QCOMPARE(f.ctx.soundFile, QString("ピアノ.wav"));
        QVERIFY(QFileInfo(f.folder.dataFolder() + "Yomelo.ini").isDir());

        QVERIFY(QDir(f.folder.dataFolder() + "Yomelo.ini").removeRecursively());
        f.act("skin:green");
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.folder.readData("Yomelo.ini"), crlf({kPiano, "green\\", "0", "0", "0"}));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
