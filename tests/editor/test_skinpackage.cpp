// Taking pictures into a skin package and creating new packages, on disk.
#include "skin-editor/package/skinpackage.h"

#include "shared/packagebuild.h"

#include "tests/support/filebytes.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/stagedfolder.h"

#include <QtTest>

#include <csignal>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kirimo;
using namespace kirimo::test;
using namespace kirimo;

namespace {

// The open skin's name as planPicture receives it, with a trailing backslash, while
// Fixture::package spells the same folder with a forward slash. The "blue" in both must stay the
// same, or the plans would look at a folder other than the one the tests fill.
const QString kSkin = QStringLiteral("blue\\");

// A skin root with one package "blue" and a folder of pictures to choose
// from outside it.
struct Fixture {
    // Must stay the first member: root, package and outside are initialised from it in declaration
    // order. Names are appended straight to those three strings, so each has to end in a
    // separator.
    StagedFolder program;
    QString root = program.skinRoot();
    QString package = root + QStringLiteral("blue/");
    QString outside = program.path() + QStringLiteral("/pictures/");
    Fixture()
    {
        QDir().mkpath(package);
        QDir().mkpath(outside);
    }
    // Returns the path so that a call can stand inside a larger expression. Callers also rely on
    // writeFile making missing parent folders: "one/btn.bmp" and the build folders further down
    // are written without a mkpath before them.
    QString put(const QString &path, const QByteArray &bytes) const
    {
        writeFile(path, bytes);
        return path;
    }
};

// Lets writes past `bytes` fail as on a full disk, for one scope.
struct FileSizeLimit {
    // Holds the limits found on entry, which the destructor puts back. The limit covers the whole
    // process and each file by itself, not a total, so the scope should hold just the call under
    // test.
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns
        // an error instead, which is the failure the code under test has to handle. The signal
        // stays ignored after the scope ends.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit goes down. The hard limit keeps its old value, so an unprivileged
        // process may raise the soft one again in the destructor.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

// The two colours are stored as decimal text, since skinS holds strings, the same form in which
// they later stand in set.ini. Everything else keeps the defaults of SkinModel.
SkinModel freshModel()
{
    SkinModel m;
    m.skinS[TextColour] = QString::number(kSystemButtonText);
    m.skinS[BackgroundColour] = QString::number(kSystemButtonFace);
    return m;
}

// The spelling's leading "P/" or "L/" stands for the package or the outside
// folder. Only that prefix is replaced: the folders' own random names may
// hold "P/" or "L/" too.
QString spelled(const QString &spelling, const QString &package, const QString &outside)
{
    // Both folders end in "/", so cutting two characters joins cleanly. "P/x.bmp" gives
    // "…/blue/x.bmp", and "P//x.bmp" leaves "/x.bmp" and so gives "…/blue//x.bmp", the doubled
    // separator that row is about.
    if (spelling.startsWith(QStringLiteral("P/")))
        return package + spelling.mid(2);
    if (spelling.startsWith(QStringLiteral("L/")))
        return outside + spelling.mid(2);
    return spelling;
}

} // namespace

// Exercises picture planning, copying and package creation against real files. Qt Test runs each
// private slot as a test, and a slot ending in _data first fills the table whose rows the slot of
// the same base name then runs through one by one. The class has no members: a test that needs
// folders builds its own Fixture, so rows and tests don't see each other's files. Most flows go
// from a chosen file through planPicture, which decides, to applyPicture, which copies and updates
// the model, or through createSkinPackage, which does the whole job in one call.
class TestSkinPackage : public QObject
{
    Q_OBJECT
private slots:
    void sameFile_data()
    {
        // clang-format off
        QTest::addColumn<QString>("other"); // spelling of <package>/x.bmp, built in the test
        QTest::addColumn<bool>("same");
        QTest::newRow("the path itself") << "P/x.bmp" << true;
        QTest::newRow("dot segment") << "P/./x.bmp" << true;
        QTest::newRow("dot-dot segment") << "P/../blue/x.bmp" << true;
        QTest::newRow("doubled separator") << "P//x.bmp" << true;
        QTest::newRow("link to the file") << "L/file-link.bmp" << true;
        QTest::newRow("link to the folder") << "L/folder-link/x.bmp" << true;
        // A hard link is a second real name, not a pointer to the first, so resolving both paths
        // would still leave two different strings. This row passes only if the files themselves
        // are compared.
        QTest::newRow("hard link") << "L/hard.bmp" << true;
        // Equal bytes are not enough: this is a separate file that can change on its own.
        QTest::newRow("equal copy") << "L/copy.bmp" << false;
        QTest::newRow("missing") << "L/none.bmp" << false;
        // clang-format on
    }
    void sameFile()
    {
        // QFETCH declares a local copy of the row's value, so the test may later overwrite it with
        // the real path. "L/none.bmp" is deliberately not created below.
        QFETCH(QString, other);
        Fixture f;
        const QString x = f.put(f.package + QStringLiteral("x.bmp"), bmpBytes(Qt::red));
        QFile::link(x, f.outside + QStringLiteral("file-link.bmp"));
        QFile::link(f.package, f.outside + QStringLiteral("folder-link"));
        // QFile::link makes symbolic links on Unix, so the hard link needs the system call. It
        // works only within one file system, which holds here because both folders lie in the same
        // staged folder.
        QVERIFY(::link(QFile::encodeName(x).constData(),
                       QFile::encodeName(f.outside + QStringLiteral("hard.bmp")).constData())
                == 0);
        QFile::copy(x, f.outside + QStringLiteral("copy.bmp"));
        other = spelled(other, f.package, f.outside);
        QFETCH(bool, same);
        QCOMPARE(isSameFile(x, other), same);
    }

    void loadablePictures_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loadable");
        const QByteArray bmp = bmpBytes(Qt::red);
        QTest::newRow("bmp") << "a.bmp" << bmp << true;
        QTest::newRow("gif") << "a.gif" << gifBytes() << true;
        QTest::newRow("jpeg") << "a.jpg" << pictureBytes("JPEG", Qt::blue) << true;
        // The contents decide, not the suffix: JPEG data under a .bmp name loads, and PNG data is
        // refused under either name.
        QTest::newRow("jpeg named bmp") << "b.bmp" << pictureBytes("JPEG", Qt::blue) << true;
        QTest::newRow("upper-case name") << "C.BMP" << bmp << true;
        QTest::newRow("png") << "a.png" << pictureBytes("PNG", Qt::red) << false;
        QTest::newRow("png named bmp") << "p.bmp" << pictureBytes("PNG", Qt::red) << false;
        QTest::newRow("text named bmp") << "t.bmp" << QByteArray("not a picture\r\n") << false;
        // Thirty bytes end inside the headers, as a usual bitmap has a 14-byte file header
        // followed by a 40-byte info header. The file starts like a bitmap, so a look at its first
        // bytes alone would accept it.
        QTest::newRow("cut-off bmp") << "cut.bmp" << bmp.left(30) << false;
        QTest::newRow("empty file") << "e.gif" << QByteArray() << false;
        // clang-format on
    }
    void loadablePictures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loadable);
        Fixture f;
        QCOMPARE(isLoadablePicture(f.put(f.outside + name, bytes)), loadable);
    }
    void loadablePicturesNotFiles()
    {
        // A folder and a missing path must give a plain false, as there is nothing to read in
        // either.
        Fixture f;
        QVERIFY(!isLoadablePicture(f.outside));
        QVERIFY(!isLoadablePicture(f.outside + QStringLiteral("missing.bmp")));
    }

    // What choosing a file for slot 4 (schedule button) needs, by what the
    // package already holds.
    void plans_data()
    {
        // clang-format off
        QTest::addColumn<QString>("chosen");     // file name in the outside folder
        QTest::addColumn<QByteArray>("bytes");
        // "same" puts a file with the chosen bytes into the package, "other" a different picture
        // under the same name, and an empty value puts nothing there.
        QTest::addColumn<QString>("inPackage");  // same name in the package: "", "same", "other"
        QTest::addColumn<QString>("alsoNamedBy"); // "", "self", "other"
        QTest::addColumn<bool>("skinOpen");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("copies");
        const QByteArray red = bmpBytes(Qt::red);
        // Without an open skin there is no folder to copy into, yet the choice is still Ready: the
        // slot can take the name, and the file is fetched when a package is created.
        QTest::newRow("no skin open") << "b.bmp" << red << "" << "" << false << int(PicturePlan::Ready) << false;
        QTest::newRow("new name") << "b.bmp" << red << "" << "" << true << int(PicturePlan::Ready) << true;
        // Another slot names this file, but its bytes would not change, so there is nothing to ask
        // and nothing to copy.
        QTest::newRow("equal file there") << "b.bmp" << red << "same" << "other" << true << int(PicturePlan::Ready) << false;
        // A different file that no slot names is replaced without a question. Only use by another
        // slot, two rows below, turns the plan into Ask.
        QTest::newRow("other file, unused") << "b.bmp" << red << "other" << "" << true << int(PicturePlan::Ready) << true;
        QTest::newRow("other file, this slot's") << "b.bmp" << red << "other" << "self" << true << int(PicturePlan::Ready) << true;
        QTest::newRow("other file, another slot's") << "b.bmp" << red << "other" << "other" << true << int(PicturePlan::Ask) << true;
        QTest::newRow("not a picture") << "b.bmp" << QByteArray("text") << "" << "" << true << int(PicturePlan::Refused) << false;
        QTest::newRow("not a picture, no skin") << "b.bmp" << QByteArray("text") << "" << "" << false << int(PicturePlan::Refused) << false;
        // set.ini holds one value per line, so a line break within a name would shift every value
        // after it.
        QTest::newRow("line break in name") << "b\n.bmp" << red << "" << "" << true << int(PicturePlan::Refused) << false;
        QTest::newRow("colon in name") << "c:d.bmp" << red << "" << "" << true << int(PicturePlan::Refused) << false;
        // Names are written to set.ini in code page 932, which has no Hangul, so this one could
        // not be read back.
        QTest::newRow("not in code page 932") << "한.bmp" << red << "" << "" << true << int(PicturePlan::Refused) << false;
        // The bytes are a valid bitmap, so the name alone causes the refusal. The capital S shows
        // that the comparison ignores case: on a file system that does the same, the copy would
        // replace the package's own set.ini.
        QTest::newRow("named like set.ini") << "Set.ini" << red << "" << "" << true << int(PicturePlan::Refused) << false;
        // clang-format on
    }
    void plans()
    {
        QFETCH(QString, chosen);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, inPackage);
        QFETCH(QString, alsoNamedBy);
        QFETCH(int, kind);
        QFETCH(bool, copies);
        QFETCH(bool, skinOpen);
        Fixture f;
        const QString source = f.put(f.outside + chosen, bytes);
        // The 9 by 9 green picture differs from the red one in size as well as colour, so the two
        // can't be taken for equal.
        if (!inPackage.isEmpty())
            f.put(f.package + chosen, inPackage == QStringLiteral("same") ? bytes : bmpBytes(Qt::green, 9, 9));
        SkinModel m;
        if (alsoNamedBy == QStringLiteral("self"))
            m.skinS[4] = chosen;
        if (alsoNamedBy == QStringLiteral("other"))
            m.skinS[ClosePicture] = chosen;
        // An empty skin name stands for "no skin open".
        const PicturePlan plan = planPicture(source, m, 4, f.root, skinOpen ? kSkin : QString());
        QCOMPARE(int(plan.kind), kind);
        // An empty destination is how a plan says that no copy is needed. An Ask plan carries a
        // destination too, because the copy goes ahead once the user agrees.
        QCOMPARE(!plan.destination.isEmpty(), copies);
        QCOMPARE(plan.message.isEmpty(), kind == PicturePlan::Ready);
        // The question has to tell the user which other button would change, so it must contain
        // the label of the slot that already uses the file.
        if (kind == PicturePlan::Ask)
            QVERIFY2(plan.message.contains(QStringLiteral("終了ボタン")), qPrintable(plan.message));
        if (kind != PicturePlan::Refused)
            QCOMPARE(plan.name, chosen);
    }

    // Two different files of one name for two slots: after a yes to the
    // question the package holds the later one, and both slots name it.
    void oneNameTwoSlots()
    {
        Fixture f;
        const QString first = f.put(f.outside + QStringLiteral("one/btn.bmp"), bmpBytes(Qt::red));
        const QString second = f.put(f.outside + QStringLiteral("two/btn.bmp"), bmpBytes(Qt::blue, 7, 5));
        SkinModel m;
        // applyPicture writes the name into m, and the next planPicture call reads it there.
        // Without this step slot 4 would name nothing, and the second plan would be Ready instead
        // of Ask.
        QVERIFY(applyPicture(planPicture(first, m, 4, f.root, kSkin), m, 4));
        const PicturePlan again = planPicture(second, m, 6, f.root, kSkin);
        QCOMPARE(again.kind, PicturePlan::Ask);
        // applyPicture carries out an Ask plan without asking anything itself, so the caller has
        // to get the answer first.
        QVERIFY(applyPicture(again, m, 6));
        QCOMPARE(m.skinS[4], QStringLiteral("btn.bmp"));
        QCOMPARE(m.skinS[6], QStringLiteral("btn.bmp"));
        QCOMPARE(fileBytes(f.package + QStringLiteral("btn.bmp")), fileBytes(second));
        // The single entry also shows that neither copy left a temporary file behind.
        QCOMPARE(entriesUnder(f.package), QStringList{QStringLiteral("btn.bmp")});
    }

    // The package's own copy chosen again through another spelling or a
    // link: no copy, the file keeps its bytes, the name is stored again.
    void choosingThePackagesOwnCopy_data()
    {
        // clang-format off
        QTest::addColumn<QString>("spelling");
        QTest::newRow("dot segments") << "P/../blue/./own.bmp";
        QTest::newRow("symbolic link") << "L/link/own.bmp";
        QTest::newRow("link to the folder") << "L/dir/own.bmp";
        QTest::newRow("hard link") << "L/hard/own.bmp";
        // clang-format on
    }
    void choosingThePackagesOwnCopy()
    {
        QFETCH(QString, spelling);
        Fixture f;
        const QByteArray bytes = bmpBytes(Qt::red);
        const QString own = f.put(f.package + QStringLiteral("own.bmp"), bytes);
        // Each link gets a folder of its own so that it can keep the file name own.bmp. Under
        // another name the plan would be for a new file, not for the package's own copy.
        QDir().mkpath(f.outside + QStringLiteral("link"));
        QDir().mkpath(f.outside + QStringLiteral("hard"));
        QFile::link(own, f.outside + QStringLiteral("link/own.bmp"));
        QFile::link(f.package, f.outside + QStringLiteral("dir"));
        QVERIFY(::link(QFile::encodeName(own).constData(),
                       QFile::encodeName(f.outside + QStringLiteral("hard/own.bmp")).constData())
                == 0);
        spelling = spelled(spelling, f.package, f.outside);
        SkinModel m;
        m.skinS[ClosePicture] = QStringLiteral("own.bmp"); // its own file: no question either
        const PicturePlan plan = planPicture(spelling, m, 4, f.root, kSkin);
        QCOMPARE(plan.kind, PicturePlan::Ready);
        // Ready with no destination: the chosen file is recognised as the one already in the
        // package, so applyPicture only stores the name.
        QVERIFY(plan.destination.isEmpty());
        QVERIFY(applyPicture(plan, m, 4));
        QCOMPARE(fileBytes(own), bytes);
        QCOMPARE(m.skinS[4], QStringLiteral("own.bmp"));
        QCOMPARE(entriesUnder(f.package), QStringList{QStringLiteral("own.bmp")});
    }
    void copyOntoItselfKeepsTheFile()
    {
        Fixture f;
        const QByteArray bytes = bmpBytes(Qt::red);
        const QString own = f.put(f.package + QStringLiteral("own.bmp"), bytes);
        // Calls the copy directly, without planPicture, which would have left it out. The extra
        // "./" makes the two paths differ as text, so comparing strings would miss the match. A
        // copy that emptied the target before reading would destroy its own source.
        QVERIFY(copyFileAtomically(f.package + QStringLiteral("./own.bmp"), own));
        QCOMPARE(fileBytes(own), bytes);
        QCOMPARE(entriesUnder(f.package), QStringList{QStringLiteral("own.bmp")});
    }

    // A copy that fails half way leaves the old picture whole, no stray
    // temporary file, and the slot with its old name.
    void failedCopyKeepsTheOldPicture()
    {
        Fixture f;
        const QByteArray old = bmpBytes(Qt::green, 2, 2);
        f.put(f.package + QStringLiteral("b.bmp"), old);
        const QString big = f.put(f.outside + QStringLiteral("b.bmp"), bmpBytes(Qt::red, 64, 64));
        SkinModel m;
        // The slot's old name differs from the chosen one, so a name stored before the copy
        // succeeded would show. It also leaves b.bmp unused by any slot, which keeps the plan
        // Ready rather than Ask.
        m.skinS[4] = QStringLiteral("before.bmp");
        const PicturePlan plan = planPicture(big, m, 4, f.root, kSkin);
        QCOMPARE(plan.kind, PicturePlan::Ready);
        // Declared outside the block so that the limit is lifted again before the checks run.
        WriteResult r;
        {
            // The limit lies above the old file's size and well below the new one's, so the copy
            // starts and then fails. At three bytes a pixel, the 64 by 64 picture needs 64 × 64 ×
            // 3 = 12288 bytes for its pixels alone, against 16 for the 2 by 2 one.
            FileSizeLimit limit(old.size() + 100);
            r = applyPicture(plan, m, 4);
        }
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QStringLiteral("b.bmp")));
        QCOMPARE(m.skinS[4], QStringLiteral("before.bmp"));
        QCOMPARE(fileBytes(f.package + QStringLiteral("b.bmp")), old);
        QCOMPARE(entriesUnder(f.package), QStringList{QStringLiteral("b.bmp")});
    }
    void copyIntoAVanishedFolderFails()
    {
        Fixture f;
        const QString pic = f.put(f.outside + QStringLiteral("b.bmp"), bmpBytes(Qt::red));
        SkinModel m;
        const PicturePlan plan = planPicture(pic, m, 4, f.root, kSkin);
        // The folder goes away between plan and copy, so the plan is out of date when it is
        // applied. The copy must report that, and the slot must stay empty.
        QVERIFY(QDir(f.package).removeRecursively());
        QVERIFY(!applyPicture(plan, m, 4).ok);
        QVERIFY(m.skinS[4].isEmpty());
    }
    // A link in the package is replaced, never written through.
    void linkInThePackageIsReplaced()
    {
        Fixture f;
        const QByteArray victim = QByteArrayLiteral("keep me\n");
        const QString elsewhere = f.put(f.program.path() + QStringLiteral("/victim.txt"), victim);
        QFile::link(elsewhere, f.package + QStringLiteral("b.bmp"));
        const QString pic = f.put(f.outside + QStringLiteral("b.bmp"), bmpBytes(Qt::red));
        SkinModel m;
        QVERIFY(applyPicture(planPicture(pic, m, 4, f.root, kSkin), m, 4));
        // Opening b.bmp for writing would follow the link and overwrite the text file. Renaming a
        // finished file onto that name swaps the link itself and leaves its target alone.
        QCOMPARE(fileBytes(elsewhere), victim);
        QVERIFY(!QFileInfo(f.package + QStringLiteral("b.bmp")).isSymLink());
        QCOMPARE(fileBytes(f.package + QStringLiteral("b.bmp")), fileBytes(pic));
    }

    void skinNames_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "red" << true;
        QTest::newRow("japanese") << "青空スキン" << true;
        QTest::newRow("inner blank and dot") << "my skin.v2" << true;
        // The limit is 255 bytes, the longest file name common Linux file systems take. It counts
        // UTF-8 bytes, not characters: 85 of the Japanese character at three bytes each make
        // exactly 255, and 86 make 258, which the "too long in bytes" row refuses.
        QTest::newRow("longest") << QString(255, QLatin1Char('a')) << true;
        QTest::newRow("longest japanese") << QString(85, QChar(u'青')) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("ideographic blank only") << "\u3000" << false;
        // This row and those down to "tab" hold characters that Windows doesn't allow in file
        // names. They are refused here too, although Linux would accept all of them but the slash.
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("less") << "a<b" << false;
        QTest::newRow("greater") << "a>b" << false;
        QTest::newRow("colon") << "a:b" << false;
        QTest::newRow("quote") << "a\"b" << false;
        QTest::newRow("bar") << "a|b" << false;
        QTest::newRow("question") << "a?" << false;
        QTest::newRow("star") << "*" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        // A leading dot is also how the folders of unfinished builds are named, and listSkins
        // leaves such folders out.
        QTest::newRow("hidden") << ".blue" << false;
        QTest::newRow("too long") << QString(256, QLatin1Char('a')) << false;
        QTest::newRow("too long in bytes") << QString(86, QChar(u'青')) << false;
        QTest::newRow("not in code page 932") << "스킨" << false;
        // clang-format on
    }
    void skinNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(skinNameProblem(name).isEmpty(), allowed);
        Fixture f;
        // The fields are given by position, here and in the tests below: skin root, new name, path
        // of the background picture, model, folder of the previously open package, and a map from
        // picture name to the path it was chosen from. The last two may be empty.
        NewSkinRequest request{f.root,       name, f.put(f.outside + QStringLiteral("bg.bmp"), bmpBytes(Qt::red)),
                               freshModel(), {},   {}};
        // Taken after the background is written and over the whole staged folder, not just the
        // skin root, so that a name such as "a/b" or ".." can't leave something elsewhere
        // unnoticed.
        const QStringList before = entriesUnder(f.program.path());
        const NewSkinResult r = createSkinPackage(request);
        QCOMPARE(r.ok(), allowed);
        if (!allowed) {
            // Must be Refused and not Exists, even for "", "." and "..", which do lead to existing
            // folders. The name therefore has to be checked before the disk is.
            QCOMPARE(r.outcome, NewSkinResult::Refused);
            QCOMPARE(entriesUnder(f.program.path()), before);
        } else {
            QCOMPARE(listSkins(f.root).contains(name), true);
        }
    }

    // A fresh editor's model: 56 zero lines, empty picture lines, the two
    // system colours, an empty author; the background copied under its name.
    void newPackageFromAFreshModel()
    {
        Fixture f;
        const QString bg = f.put(f.outside + QStringLiteral("背景.bmp"), bmpBytes(Qt::red, 30, 20));
        const NewSkinResult r = createSkinPackage({f.root, QStringLiteral("新しい"), bg, freshModel(), {}, {}});
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QString folder = f.root + QStringLiteral("新しい/");
        QCOMPARE(entriesUnder(folder), (QStringList{QStringLiteral("set.ini"), QStringLiteral("背景.bmp")}));
        QCOMPARE(fileBytes(folder + QStringLiteral("背景.bmp")), fileBytes(bg));
        // The expected file is built byte by byte, as the format depends on order and line ends:
        // the background's name, then the numbers with a blank on each side, 16 picture names, the
        // two colours and the author. Each line ends in CR LF, the empty ones too.
        QByteArray expected = encodeCp932(QStringLiteral("背景.bmp")) + "\r\n";
        for (int i = 0; i < kSkinXYSlots; ++i)
            expected += " 0 \r\n";
        for (int i = 0; i < 16; ++i)
            expected += "\r\n";
        expected += "-2147483630\r\n-2147483633\r\n\r\n";
        QCOMPARE(fileBytes(folder + QStringLiteral("set.ini")), expected);
        QCOMPARE(r.model.backPicture, QStringLiteral("背景.bmp"));
        QVERIFY(r.carried.isEmpty());
    }

    // After another skin was open, every picture the new set.ini names that
    // the old package holds comes along; a name it lacks stays a name.
    void newPackageCarriesThePreviousPictures()
    {
        Fixture f;
        SkinModel m = freshModel();
        // This file is in the old package but gives up its slot to the new background, so it must
        // not be carried along.
        m.backPicture = QStringLiteral("oldback.bmp");
        m.skinS[0] = QStringLiteral("min.bmp");
        m.skinS[4] = QStringLiteral("sched.gif");
        // Two slots share one file. It has to be copied once and counted once.
        m.skinS[5] = QStringLiteral("sched.gif");
        m.skinS[9] = QStringLiteral("alarm on.jpg");
        m.skinS[NoticePicture] = QStringLiteral("notice.bmp");
        m.skinS[TrayIconPicture] = QStringLiteral("tray.bmp");
        // This file is not put into the old package. Creation must still succeed, and the name
        // stays in the written model.
        m.skinS[12] = QStringLiteral("lost.bmp");
        m.skinS[Author] = QStringLiteral("someone");
        m.skinXY[36] = 120;
        for (const char *name : {"oldback.bmp", "min.bmp", "notice.bmp", "tray.bmp", "unnamed.bmp"})
            f.put(f.package + QString::fromUtf8(name), bmpBytes(Qt::green));
        f.put(f.package + QStringLiteral("sched.gif"), gifBytes());
        f.put(f.package + QStringLiteral("alarm on.jpg"), pictureBytes("JPEG", Qt::blue));
        const QString bg = f.put(f.outside + QStringLiteral("new.bmp"), bmpBytes(Qt::red));
        const NewSkinResult r = createSkinPackage({f.root, QStringLiteral("next"), bg, m, f.package, {}});
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QString folder = f.root + QStringLiteral("next/");
        // Seven entries: five carried pictures, the new background and set.ini. Missing are
        // oldback.bmp, which was replaced, unnamed.bmp, which no slot names, and lost.bmp, which
        // was not there to copy.
        QCOMPARE(entriesUnder(folder),
                 (QStringList{"alarm on.jpg", "min.bmp", "new.bmp", "notice.bmp", "sched.gif", "set.ini", "tray.bmp"}));
        QCOMPARE(fileBytes(folder + QStringLiteral("sched.gif")), gifBytes());
        SkinModel written;
        QVERIFY(loadSkin(folder + QStringLiteral("set.ini"), written));
        // Only the background may differ from the model passed in. Author, position and the
        // unresolved name have to survive both the write to set.ini and the read back.
        SkinModel expected = m;
        expected.backPicture = QStringLiteral("new.bmp");
        QCOMPARE(written, expected);
        QCOMPARE(r.model, expected);
        QCOMPARE(r.carried.size(), 5);
    }
    // Pictures chosen while no skin was open exist only where they were
    // chosen; the new package takes them from there.
    void newPackageTakesPendingPictures()
    {
        Fixture f;
        SkinModel m = freshModel();
        m.skinS[6] = QStringLiteral("todo.bmp");
        const QString todo = f.put(f.outside + QStringLiteral("todo.bmp"), bmpBytes(Qt::yellow));
        const QString bg = f.put(f.outside + QStringLiteral("bg.bmp"), bmpBytes(Qt::red));
        const NewSkinResult r =
            createSkinPackage({f.root, QStringLiteral("fresh"), bg, m, {}, {{QStringLiteral("todo.bmp"), todo}}});
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(fileBytes(f.root + QStringLiteral("fresh/todo.bmp")), fileBytes(todo));
    }

    // A folder, file or link of that name is never touched.
    void existingNamesAreRefused_data()
    {
        // clang-format off
        QTest::addColumn<QString>("what");
        QTest::newRow("package") << "package";
        QTest::newRow("plain file") << "file";
        QTest::newRow("dangling link") << "link";
        // clang-format on
    }
    void existingNamesAreRefused()
    {
        QFETCH(QString, what);
        Fixture f;
        const QByteArray ini = skinFileBytes(freshModel());
        if (what == QStringLiteral("package"))
            f.put(f.package + QStringLiteral("set.ini"), ini);
        else if (what == QStringLiteral("file"))
            f.put(f.root + QStringLiteral("plain"), ini);
        else
            QFile::link(f.program.path() + QStringLiteral("/nowhere"), f.root + QStringLiteral("plain"));
        const QString name = what == QStringLiteral("package") ? QStringLiteral("blue") : QStringLiteral("plain");
        const QString bg = f.put(f.outside + QStringLiteral("bg.bmp"), bmpBytes(Qt::red));
        const QStringList before = entriesUnder(f.root);
        const NewSkinResult r = createSkinPackage({f.root, name, bg, freshModel(), {}, {}});
        QCOMPARE(r.outcome, NewSkinResult::Exists);
        QVERIFY(r.message.contains(name));
        QCOMPARE(entriesUnder(f.root), before);
        // The dangling link leads to no contents that could be compared.
        if (what != QStringLiteral("link"))
            QCOMPARE(fileBytes(what == QStringLiteral("package") ? f.package + QStringLiteral("set.ini")
                                                                 : f.root + QStringLiteral("plain")),
                     ini);
    }
    void newPackageRefusesANonPicture()
    {
        Fixture f;
        const QString bg = f.put(f.outside + QStringLiteral("bg.bmp"), QByteArray("text"));
        const QStringList before = entriesUnder(f.root);
        QCOMPARE(createSkinPackage({f.root, QStringLiteral("x"), bg, freshModel(), {}, {}}).outcome,
                 NewSkinResult::Refused);
        QCOMPARE(entriesUnder(f.root), before);
    }
    // A copy that fails on the way leaves no half-made package behind.
    void failedNewPackageLeavesNothing()
    {
        Fixture f;
        SkinModel m = freshModel();
        m.skinS[4] = QStringLiteral("huge.bmp");
        f.put(f.package + QStringLiteral("huge.bmp"), bmpBytes(Qt::green, 200, 200));
        const QString bg = f.put(f.outside + QStringLiteral("bg.bmp"), bmpBytes(Qt::red));
        const QStringList before = entriesUnder(f.root);
        NewSkinResult r;
        {
            // The limit must let the small background through and stop the old package's picture,
            // as the message is expected to name huge.bmp. At three bytes a pixel, 200 × 200 × 3 =
            // 120000 bytes is far above 20000.
            FileSizeLimit limit(20000);
            r = createSkinPackage({f.root, QStringLiteral("half"), bg, m, f.package, {}});
        }
        // Failed, not Refused: the request was acceptable and the trouble came while writing.
        QCOMPARE(r.outcome, NewSkinResult::Failed);
        QVERIFY(r.message.contains(QStringLiteral("huge.bmp")));
        QCOMPARE(entriesUnder(f.root), before);
    }
    void missingSkinRootIsMade()
    {
        Fixture f;
        // Takes the package "blue" away as well, which is why only "first" is listed at the end.
        QVERIFY(QDir(f.root).removeRecursively());
        const QString bg = f.put(f.outside + QStringLiteral("bg.bmp"), bmpBytes(Qt::red));
        QVERIFY(createSkinPackage({f.root, QStringLiteral("first"), bg, freshModel(), {}, {}}).ok());
        QCOMPARE(listSkins(f.root), QStringList{QStringLiteral("first")});
    }
    // A creation killed half way left a folder without set.ini under the
    // name: listed by Kirimo, refused by Tailora as an existing name. The
    // name may only ever appear by a rename of the finished package.
    void newPackageAppearsWhole()
    {
        Fixture f;
        const QString bg = f.put(f.outside + QStringLiteral("bg.bmp"), bmpBytes(Qt::red));
        // Non-blocking, so that the read loop below ends when the queue is empty instead of
        // waiting for further events.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // Has to be set before the package is created, as earlier events are not reported. The
        // watch covers names directly in the skin root, not those in folders below it, so files
        // written inside the build folder don't appear.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(f.root).constData(), IN_CREATE | IN_MOVED_TO) >= 0);
        QVERIFY(createSkinPackage({f.root, QStringLiteral("whole"), bg, freshModel(), {}, {}}).ok());
        QStringList created, renamedTo;
        // The buffer is read as inotify_event records, so it needs their alignment, which a plain
        // char array doesn't promise.
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
            for (char *p = buf; p < buf + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                // The length is zero when an event concerns the watched folder itself, and then
                // there is no name to read.
                const QString name = e->len ? QFile::decodeName(e->name) : QString();
                (e->mask & IN_MOVED_TO ? renamedTo : created).append(name);
                // Records vary in size: a fixed part of 16 bytes, then len bytes of name including
                // its padding. With len 16 the next record starts 32 bytes on, so stepping by the
                // fixed size alone would land inside the name.
                p += sizeof(inotify_event) + e->len;
            }
        }
        ::close(watch);
        QCOMPARE(renamedTo, QStringList{QStringLiteral("whole")});
        QVERIFY2(!created.contains(QStringLiteral("whole")), qPrintable(created.join(',')));
        QStringList skins = listSkins(f.root);
        // Sorted here so that the comparison doesn't depend on the order listSkins returns.
        skins.sort();
        QCOMPARE(skins, (QStringList{QStringLiteral("blue"), QStringLiteral("whole")}));
        QVERIFY(QFileInfo(f.root + QStringLiteral("whole/set.ini")).isFile());
        QCOMPARE(entriesUnder(f.root).filter(QStringLiteral(".kirimo-build-")), QStringList());
    }
    // What a killed build leaves is removed at the next start; nothing else is.
    void killedBuildsAreRemoved()
    {
        Fixture f;
        // Gives a process number that was real a moment ago and belongs to no running process now.
        // The child leaves through _exit, which skips exit handlers and doesn't flush output
        // buffers inherited from the test. Until waitpid collects it, the ended child would still
        // hold its number.
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        QVERIFY(gone > 0);
        ::waitpid(gone, nullptr, 0);
        const QString dead = QStringLiteral(".kirimo-build-%1-aB3xYz").arg(gone);
        // Same form, but with the number of this running test, so it stands for a build still
        // under way and must stay.
        const QString ours = QStringLiteral(".kirimo-build-%1-Qw12er").arg(::getpid());
        f.put(f.root + dead + QStringLiteral("/bg.bmp"), bmpBytes(Qt::red));
        f.put(f.root + ours + QStringLiteral("/bg.bmp"), bmpBytes(Qt::red));
        f.put(f.root + QStringLiteral(".kirimo-build-notes/keep"), "a user's own");
        f.put(f.root + QStringLiteral(".hidden/keep"), "a user's own");
        f.put(f.package + QStringLiteral("set.ini"), skinFileBytes(freshModel()));
        // The name has the full form of a build, as "linked" is six letters, but it is a link and
        // not a folder. It points at the dead build, so its target vanishes during the cleanup.
        QVERIFY(QFile::link(f.root + dead, f.root + QStringLiteral(".kirimo-build-1-linked")));
        QCOMPARE(removePackageLeftovers(f.root), 1);
        QVERIFY(!QFileInfo::exists(f.root + dead));
        for (const QString &kept :
             {ours, QStringLiteral(".kirimo-build-notes"), QStringLiteral(".hidden"), QStringLiteral("blue")})
            QVERIFY2(QFileInfo(f.root + kept).isDir(), qPrintable(kept));
        // Asks about the link itself. An exists check would follow it to the removed folder and
        // report false.
        QVERIFY(QFileInfo(f.root + QStringLiteral(".kirimo-build-1-linked")).isSymLink());
        QCOMPARE(listSkins(f.root), QStringList{QStringLiteral("blue")});
    }
    // Only the names a build gives its folder count as builds.
    void buildFolderNames_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("build");
        // The accepted form is the fixed prefix, a process number of one to ten digits without a
        // leading zero, a dash and six ASCII letters or digits. As removal relies on this form, a
        // looser match would put users' own folders at risk.
        QTest::newRow("made")            << ".kirimo-build-4242-aB3xYz" << true;
        QTest::newRow("ten digits")      << ".kirimo-build-1234567890-Qw12er" << true;
        QTest::newRow("eleven digits")   << ".kirimo-build-12345678901-Qw12er" << false;
        QTest::newRow("leading zero")    << ".kirimo-build-0424-aB3xYz" << false;
        QTest::newRow("no process")      << ".kirimo-build--aB3xYz" << false;
        QTest::newRow("five characters") << ".kirimo-build-4242-aB3xY" << false;
        QTest::newRow("seven")           << ".kirimo-build-4242-aB3xYzz" << false;
        // The last letter is a full-width one. Unicode-aware tests such as QChar::isLetterOrNumber
        // accept it, and QChar::isDigit accepts the full-width digits of the next row, so the
        // check has to compare against ASCII ranges.
        QTest::newRow("not ASCII")       << ".kirimo-build-4242-aB3xYｚ" << false;
        QTest::newRow("full-width pid")  << ".kirimo-build-４２-aB3xYz" << false;
        // Six characters follow the number's dash, so the length fits and only the second dash
        // rules the name out.
        QTest::newRow("a dash inside")   << ".kirimo-build-42-aB-xYz" << false;
        QTest::newRow("a user's notes")  << ".kirimo-build-notes" << false;
        QTest::newRow("without the dot") << "kirimo-build-4242-aB3xYz" << false;
        // clang-format on
    }
    void buildFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, build);
        QCOMPARE(isPackageBuildName(name), build);
    }

    void colourNumbers_data()
    {
        // clang-format off
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("red") << QColor(255, 0, 0) << "255";
        QTest::newRow("green") << QColor(0, 255, 0) << "65280";
        QTest::newRow("blue") << QColor(0, 0, 255) << "16711680";
        QTest::newRow("white") << QColor(255, 255, 255) << "16777215";
        QTest::newRow("black") << QColor(0, 0, 0) << "0";
        // Red is the lowest byte, then green, then blue: 1 + 2 × 256 + 3 × 65536 = 197121. The
        // three channels differ so that a swapped order would show.
        QTest::newRow("mixed") << QColor(1, 2, 3) << "197121";
        // The colour has to be read through its RGB values whatever model it was given in, and the
        // next row shows that its opacity is dropped.
        QTest::newRow("given as hsv") << QColor::fromHsv(0, 255, 255) << "255";
        QTest::newRow("half transparent") << QColor(255, 0, 0, 128) << "255";
        // clang-format on
    }
    void colourNumbers()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, text);
        QCOMPARE(colourText(colour), text);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestSkinPackage)
#include "test_skinpackage.moc"
