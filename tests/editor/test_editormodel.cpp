// The editor's model without widgets: start values, saveSkin with and
// without a skin, opening packages that cannot be read or are damaged, and
// the rule that turns a field's text into a slot value.

#include "skin-editor/bindings.h"
#include "skin-editor/editormodel.h"
#include "tests/editor/editorfixture.h"

#include <QDirIterator>
#include <QtTest>

using namespace kirimo;
using kirimo::test::StagedFolder;

// Lets the expected value travel through a test column; an empty optional stands for refused text.
Q_DECLARE_METATYPE(std::optional<qint16>)

namespace {

// Lists files at every depth, hidden ones included, so that a stray temporary file would show too.
// Folders are not listed, and the order is whatever the iterator gives.
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class TestEditorModel : public QObject
{
    Q_OBJECT

private slots:
    // An editor with no package open has zeros in every number slot and empty text everywhere
    // except in the two colours.
    void startValues()
    {
        EditorModel m;
        QVERIFY(m.skinName().isEmpty());
        QVERIFY(!m.hasSkin());
        QVERIFY(m.skin().backPicture.isEmpty());
        for (qint16 v : m.skin().skinXY)
            QCOMPARE(v, qint16(0));
        for (int slot = 0; slot < kSkinSSlots; ++slot) {
            // The colours are skipped here because they alone have start values, which are
            // compared below.
            if (slot != TextColour && slot != BackgroundColour)
                QVERIFY2(m.skin().skinS[slot].isEmpty(), qPrintable(QString::number(slot)));
        }
        // The two system colours as negative decimal text.
        QCOMPARE(m.skin().skinS[TextColour], QStringLiteral("-2147483630"));
        // Signed 32-bit text: -2147483648 + 15 here and + 18 above, the highest bit set with a
        // system colour's index beneath it.
        QCOMPARE(m.skin().skinS[BackgroundColour], QStringLiteral("-2147483633"));
    }

    void skinRootBesideTheProgram()
    {
        EditorModel m;
        m.setProgramFolder(QStringLiteral("/opt/kirimo"));
        QCOMPARE(m.skinRoot(), QStringLiteral("/opt/kirimo/skin/"));
        // A program folder that already ends in a slash must not give "//skin/".
        m.setProgramFolder(QStringLiteral("/"));
        QCOMPARE(m.skinRoot(), QStringLiteral("/skin/"));
    }

    // The model is edited first, so an empty folder afterwards shows that the absence of a skin
    // stopped the write and not the absence of changes. Saving still reports success, so callers
    // need no special case for it.
    void noSkinWritesNothing()
    {
        StagedFolder folder;
        EditorModel m;
        m.setProgramFolder(folder.path());
        m.skin().skinXY[5] = 77;
        m.skin().backPicture = QStringLiteral("back.bmp");
        QVERIFY(m.saveSkin().ok);
        QCOMPARE(filesBelow(folder.path()), QStringList());
    }

    void saveWritesTheWholePackageFile()
    {
        StagedFolder folder;
        test::writePackage(folder, QStringLiteral("青"), test::fullModel());
        EditorModel m;
        m.setProgramFolder(folder.path());
        QVERIFY(m.openSkin(QStringLiteral("青")).ok);
        // The name is kept with a closing backslash, the form Yomelo.ini uses, although openSkin()
        // takes it without one.
        QCOMPARE(m.skinName(), QStringLiteral("青\\"));
        m.skin().skinXY[0] = 12;
        m.skin().skinXY[1] = -8;
        QVERIFY(m.saveSkin().ok);
        const QByteArray bytes = test::fileBytes(folder.skinRoot() + QStringLiteral("青/set.ini"));
        QCOMPARE(bytes, skinFileBytes(m.skin()));
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting at LF leaves an empty piece after the final line end, hence one more than the
        // number of lines.
        QCOMPARE(lines.size(), kSetIniLines + 1); // the last line ends with CR LF too
        // Index 0 is the background name, so slot 0 is at index 1. A number that isn't negative
        // has a blank where the minus sign would stand, and both forms end with a blank. The CR is
        // left over from splitting at LF alone.
        QCOMPARE(lines.at(1), QByteArray(" 12 \r"));
        QCOMPARE(lines.at(2), QByteArray("-8 \r"));
    }

    // An empty `make` creates nothing, so the last two rows try a folder that doesn't exist and an
    // empty name.
    void unreadablePackageKeepsTheModel_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("make"); // what the folder holds
        QTest::newRow("folder without set.ini") << QStringLiteral("空") << QStringLiteral("empty");
        QTest::newRow("set.ini is a folder") << QStringLiteral("変") << QStringLiteral("dir");
        QTest::newRow("no such folder") << QStringLiteral("無い") << QString();
        QTest::newRow("no name") << QString() << QString();
    }
    // A failed open must leave everything as it was: the open package's name, the model with its
    // unsaved edit, and the place where the next save goes.
    void unreadablePackageKeepsTheModel()
    {
        QFETCH(QString, folderName);
        QFETCH(QString, make);
        StagedFolder folder;
        test::writePackage(folder, QStringLiteral("A"), test::distinctModel());
        if (make == QLatin1String("empty"))
            QDir().mkpath(folder.skinRoot() + folderName);
        else if (make == QLatin1String("dir"))
            QDir().mkpath(folder.skinRoot() + folderName + QStringLiteral("/set.ini"));
        EditorModel m;
        m.setProgramFolder(folder.path());
        QVERIFY(m.openSkin(QStringLiteral("A")).ok);
        // Differs from the value on disk (3 + 5 * 3 = 18), so a failed open that reloaded or
        // cleared the model would be noticed.
        m.skin().skinXY[3] = 999; // an edit not yet on disk
        const SkinModel before = m.skin();

        const WriteResult r = m.openSkin(folderName);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(m.skinName(), QStringLiteral("A\\"));
        QCOMPARE(m.skin(), before);
        // The next edit still goes to the package that is open.
        QVERIFY(m.saveSkin().ok);
        QCOMPARE(test::fileBytes(folder.skinRoot() + QStringLiteral("A/set.ini")), skinFileBytes(before));
        // Neither the failed open nor the save after it may create a set.ini in the refused
        // folder. The one allowed to exist is the folder of that name made above.
        QVERIFY(!QFileInfo::exists(folder.skinRoot() + folderName + QStringLiteral("/set.ini"))
                || QFileInfo(folder.skinRoot() + folderName + QStringLiteral("/set.ini")).isDir());
    }

    void damagedPackageReadsAsKirimoReadsIt()
    {
        StagedFolder folder;
        test::writePackage(folder, QStringLiteral("A"), test::distinctModel());
        QDir().mkpath(folder.skinRoot() + QStringLiteral("短い"));
        // Ten lines: the background, eight numbers (one not a number, one out
        // of range, one with blanks and a half), nothing after.
        const QString shortIni = folder.skinRoot() + QStringLiteral("短い/set.ini");
        // After the background name come slots 0 to 7: "x" is slot 1, 40000 slot 3 and 2.5 slot 4.
        QVERIFY(writeLines(shortIni, {QStringLiteral("b.bmp"), QStringLiteral(" 1 "), QStringLiteral("x"),
                                      QStringLiteral(" 3 "), QStringLiteral("40000"), QStringLiteral(" 2.5 "),
                                      QStringLiteral("-6"), QStringLiteral("7"), QStringLiteral("8")})
                    .ok);
        EditorModel m;
        m.setProgramFolder(folder.path());
        QVERIFY(m.openSkin(QStringLiteral("A")).ok);
        // Starts from A's values because loading writes over a model only where the file has
        // something readable; the rest keeps what was there before.
        SkinModel expected = m.skin();
        QVERIFY(loadSkin(shortIni, expected));

        QVERIFY(m.openSkin(QStringLiteral("短い")).ok);
        QCOMPARE(m.skin(), expected);
        QCOMPARE(m.skin().skinXY[0], qint16(1));
        // Shows 8, the value package A had in slot 1.
        QCOMPARE(m.skin().skinXY[1], qint16(3 + 5 * 1)); // "x" left A's value
        QCOMPARE(m.skin().skinXY[4], qint16(2));         // 2.5 to the even neighbour
        // Beyond the end of the short file, so A's 103 is still there.
        QCOMPARE(m.skin().skinXY[20], qint16(3 + 5 * 20));
        // The first save writes a whole file.
        QVERIFY(m.saveSkin().ok);
        // The lines the file lacked are now written with the values carried over from A, so the
        // package no longer depends on what was open before it.
        QCOMPARE(test::fileBytes(shortIni), skinFileBytes(expected));
        QCOMPARE(test::fileBytes(shortIni).count('\n'), kSetIniLines);
    }

    // The field's rule is stricter than the file's: loading accepts " 2.5 " and rounds it, while a
    // field refuses a point and a blank alike.
    void fieldText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint16>>("value");
        const std::optional<qint16> refused;
        // An emptied field means 0 and is not refused, so clearing it sets the slot.
        QTest::newRow("empty is 0") << QString() << std::optional<qint16>(0);
        QTest::newRow("0") << QStringLiteral("0") << std::optional<qint16>(0);
        QTest::newRow("120") << QStringLiteral("120") << std::optional<qint16>(120);
        QTest::newRow("leading zeros") << QStringLiteral("007") << std::optional<qint16>(7);
        QTest::newRow("largest") << QStringLiteral("32767") << std::optional<qint16>(32767);
        // One past the largest 16-bit value; it is refused, neither wrapped to -32768 nor held at
        // 32767.
        QTest::newRow("past 16 bits") << QStringLiteral("32768") << refused;
        QTest::newRow("far past") << QStringLiteral("99999999999") << refused;
        QTest::newRow("negative, as filled from a skin") << QStringLiteral("-8") << std::optional<qint16>(-8);
        QTest::newRow("smallest") << QStringLiteral("-32768") << std::optional<qint16>(-32768);
        QTest::newRow("below") << QStringLiteral("-32769") << refused;
        QTest::newRow("a point") << QStringLiteral("1.5") << refused;
        QTest::newRow("exponent") << QStringLiteral("1e3") << refused;
        QTest::newRow("letters") << QStringLiteral("abc") << refused;
        QTest::newRow("a blank") << QStringLiteral(" 12") << refused;
        QTest::newRow("plus sign") << QStringLiteral("+5") << refused;
        QTest::newRow("minus alone") << QStringLiteral("-") << refused;
        // Unicode counts these as digits too, so accepting any digit character would let them
        // through.
        QTest::newRow("full-width digits") << QStringLiteral("１２") << refused;
    }
    void fieldText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint16>, value);
        QCOMPARE(fieldValue(text), value);
    }

    // The sixth page's button tab holds no layout numbers. -1 is no slot, so it has to be tested
    // for before it is used as an index.
    void skinArrangementBindsNoField()
    {
        for (int field = 0; field < kNumberFields; ++field)
            QCOMPARE(fieldSlot(PageOther, TabButton, field), -1);
    }
};

QTEST_GUILESS_MAIN(TestEditorModel)
#include "test_editormodel.moc"
