// Whole packages looked after: copied, renamed, and their unnamed pictures.
#include "skin-editor/package/skinhousekeeping.h"

#include "tests/support/filebytes.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/stagedfolder.h"

#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {

// A skin root holding package "blue": set.ini naming back.bmp and a0.bmp,
// both there, and a spare picture that nothing names.
struct Fixture {
    // Must stay the first member: `root` and `blue` are initialised from it, and members are
    // initialised in the order they are declared.
    StagedFolder program;
    QString root = program.skinRoot();
    QString blue = root + QStringLiteral("blue/");
    // The same model that set.ini is written from, so a test can pass it on without loading the
    // file again.
    SkinModel model;
    Fixture()
    {
        model.backPicture = QStringLiteral("back.bmp");
        model.skinS[MinimisePicture] = QStringLiteral("a0.bmp");
        model.skinS[Author] = QStringLiteral("作者");
        QDir().mkpath(blue);
        writeFile(blue + QStringLiteral("back.bmp"), pictureBytes("BMP", Qt::blue, 30, 20));
        writeFile(blue + QStringLiteral("a0.bmp"), pictureBytes("BMP", Qt::red));
        writeFile(blue + QStringLiteral("spare.bmp"), pictureBytes("BMP", Qt::green));
        saveSkin(blue + QStringLiteral("set.ini"), model);
    }
};

} // namespace

// Each test builds its own Fixture, so what one renames or deletes does not reach the next.
class TestSkinHousekeeping : public QObject
{
    Q_OBJECT
private slots:
    // The names a copy or a new name may not take, for both: nothing changes.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        // A fragment of the expected message, not the whole. The name check, the copy and the
        // rename must all give an error containing it, so the three have to agree on the reason.
        QTest::addColumn<QString>("why");
        // clang-format off
        QTest::newRow("empty")          << QString()                     << "入力";
        QTest::newRow("blanks")         << QStringLiteral("  ")          << "空白";
        QTest::newRow("dot")            << QStringLiteral(".")           << "「.」";
        QTest::newRow("dot dot")        << QStringLiteral("..")          << "「.」";
        // Asks for a longer fragment than the two dot rows. Theirs is part of this one, so they
        // would accept this message, but this row does not accept every message that quotes a dot.
        QTest::newRow("hidden")         << QStringLiteral(".blue")       << "「.」で始まる";
        QTest::newRow("folder part")    << QStringLiteral("a/b")         << "使えません";
        QTest::newRow("backslash")      << QStringLiteral("..\\x")       << "使えません";
        QTest::newRow("colon")          << QStringLiteral("a:b")         << "使えません";
        QTest::newRow("control")        << QStringLiteral("a\tb")        << "使えません";
        // Neither é nor € has a place in cp932.
        QTest::newRow("outside cp932")  << QStringLiteral("José€")       << "書けない";
        // 300 characters are more than the 255 bytes that common Linux file systems allow for one
        // name.
        QTest::newRow("too long")       << QString(300, QLatin1Char('x')) << "長すぎ";
        QTest::newRow("itself")         << QStringLiteral("blue")        << "すでに";
        // This row and the next two collide only because the test body first puts a folder, a file
        // and a link under these names.
        QTest::newRow("other package")  << QStringLiteral("red")         << "すでに";
        QTest::newRow("a file")         << QStringLiteral("note")        << "すでに";
        QTest::newRow("a dangling link") << QStringLiteral("link")       << "すでに";
        // clang-format on
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        Fixture f;
        QDir().mkpath(f.root + QStringLiteral("red"));
        writeFile(f.root + QStringLiteral("note"), "mine");
        // The target is never created. QFileInfo::exists follows links and would call this name
        // free, though the directory entry is taken.
        QFile::link(f.root + QStringLiteral("nowhere"), f.root + QStringLiteral("link"));
        // Read after the obstacles are in place. The one comparison further down covers both the
        // refused copy and the refused rename.
        const QStringList before = entriesUnder(f.root);

        QVERIFY(packageNameProblem(f.root, name).contains(why));
        const WriteResult copied = duplicateSkinPackage(f.root, QStringLiteral("blue"), name);
        QVERIFY(!copied.ok);
        QVERIFY2(copied.error.contains(why), qPrintable(copied.error));
        const WriteResult renamed = renameSkinPackage(f.root, QStringLiteral("blue"), name);
        QVERIFY(!renamed.ok);
        QVERIFY2(renamed.error.contains(why), qPrintable(renamed.error));
        QCOMPARE(entriesUnder(f.root), before);
        // The listing holds names only, so an overwritten file would look unchanged there. The
        // content settles it.
        QCOMPARE(fileBytes(f.root + QStringLiteral("note")), QByteArray("mine"));
    }

    void duplicateCopiesEveryPlainFile()
    {
        Fixture f;
        // A link in the package may point anywhere: it is not followed.
        writeFile(f.program.path() + QStringLiteral("/secret"), "private");
        // The link bears a picture's name, so it has to be left out for being a link and not for
        // its ending.
        QFile::link(f.program.path() + QStringLiteral("/secret"), f.blue + QStringLiteral("pointer.bmp"));
        QDir().mkpath(f.blue + QStringLiteral("sub"));

        const WriteResult r = duplicateSkinPackage(f.root, QStringLiteral("blue"), QStringLiteral("青のコピー"));
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString copy = f.root + QStringLiteral("青のコピー/");
        // Of the six entries in the source, the link and the subfolder are missing here. spare.bmp
        // is copied although no slot names it: the copy goes by what is in the folder, not by the
        // model.
        QCOMPARE(entriesUnder(copy), (QStringList{"a0.bmp", "back.bmp", "set.ini", "spare.bmp"}));
        for (const char *name : {"a0.bmp", "back.bmp", "set.ini", "spare.bmp"})
            QCOMPARE(fileBytes(copy + QLatin1String(name)), fileBytes(f.blue + QLatin1String(name)));
        // The original is as it was, and no build folder is left over.
        QVERIFY(QFileInfo(f.blue + QStringLiteral("pointer.bmp")).isSymLink());
        // Hidden entries are listed too, so a leftover folder whose name starts with a dot would
        // show.
        QCOMPARE(QDir(f.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"blue", "青のコピー"}));
    }

    void duplicateThatFailsLeavesNothing()
    {
        Fixture f;
        // A picture that cannot be read stops the copy half way.
        QFile::setPermissions(f.blue + QStringLiteral("spare.bmp"), QFileDevice::WriteOwner);
        // The superuser can read the file regardless of its permissions. The copy would then
        // succeed and the test would prove nothing, so it is skipped.
        if (QFile(f.blue + QStringLiteral("spare.bmp")).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        const WriteResult r = duplicateSkinPackage(f.root, QStringLiteral("blue"), QStringLiteral("copy"));
        QVERIFY(!r.ok);
        // The message has to name the file that stopped the copy.
        QVERIFY2(r.error.contains(QStringLiteral("spare.bmp")), qPrintable(r.error));
        QCOMPARE(QDir(f.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"blue"});
    }

    void duplicateOfAFolderWithoutSetIni()
    {
        Fixture f;
        // The folder exists but holds no set.ini, so it does not count as a package to copy.
        QDir().mkpath(f.root + QStringLiteral("empty"));
        QVERIFY(!duplicateSkinPackage(f.root, QStringLiteral("empty"), QStringLiteral("copy")).ok);
        QVERIFY(!QFileInfo::exists(f.root + QStringLiteral("copy")));
    }

    void renameMovesThePackageWhole()
    {
        Fixture f;
        // Taken before the rename, since the old path is gone afterwards.
        const QStringList before = entriesUnder(f.blue);
        const WriteResult r = renameSkinPackage(f.root, QStringLiteral("blue"), QStringLiteral("あお"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(f.blue));
        QCOMPARE(entriesUnder(f.root + QStringLiteral("あお")), before);
        QVERIFY(!renameSkinPackage(f.root, QStringLiteral("gone"), QStringLiteral("x")).ok);
    }

    void unusedPicturesAreThoseNoSlotNames()
    {
        Fixture f;
        writeFile(f.blue + QStringLiteral("readme.txt"), "not a picture");
        // Holds real picture bytes under a .bmp-like name, yet the leading dot marks it as not to
        // be offered for removal.
        writeFile(f.blue + QStringLiteral(".a0.bmp.Ab12Cd"), pictureBytes("BMP", Qt::red)); // a copy under way
        // Differs from the slot's a0.bmp only in case. Where the file system tells case apart this
        // is a second file, and it must still count as named.
        writeFile(f.blue + QStringLiteral("A0.BMP"), pictureBytes("BMP", Qt::red)); // Windows finds it as a0.bmp
        writeFile(f.blue + QStringLiteral("icon.png"), pictureBytes("PNG", Qt::red));
        QFile::link(f.blue + QStringLiteral("spare.bmp"), f.blue + QStringLiteral("alias.bmp"));
        // Two of the nine files and links remain. The others are named by the model in some case,
        // are not pictures, start with a dot or are links.
        QCOMPARE(unusedPictures(f.blue, f.model), (QStringList{"icon.png", "spare.bmp"}));

        // A picture named again after the list was made is kept.
        SkinModel now = f.model;
        now.skinS[NoticePicture] = QStringLiteral("icon.png");
        // The list is checked again against the model given here: icon.png is passed over because
        // a slot now names it, spare.bmp is deleted, and the result is still ok.
        const WriteResult r = removeUnusedPictures(f.blue, now, {"icon.png", "spare.bmp"});
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFileInfo::exists(f.blue + QStringLiteral("icon.png")));
        QVERIFY(!QFileInfo::exists(f.blue + QStringLiteral("spare.bmp")));
        for (const char *kept : {"a0.bmp", "A0.BMP", "back.bmp", "set.ini", "readme.txt", ".a0.bmp.Ab12Cd"})
            QVERIFY2(QFileInfo::exists(f.blue + QLatin1String(kept)), kept);
        // alias.bmp is still there and now points to a deleted file, but as a link it stays off
        // the list.
        QVERIFY(unusedPictures(f.blue, now).isEmpty());
    }
};

// Runs on a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestSkinHousekeeping)
#include "test_skinhousekeeping.moc"
