/*
 * Checks the skin settings file, the skin folders, the colour numbers, the picture reader, the
 * background size limit and the About text. The settings tests build a model or raw bytes, put
 * them in a temporary folder and compare what loading gives back, so a slot that must stay
 * untouched is preset to a value the file lacks. The picture tests write small files with a known
 * header and read them from disk. The helpers at the top make those inputs, and several expected
 * values rest on the exact numbers they produce.
 */
#include "shared/about.h"
#include "shared/datafolder.h"
#include "shared/packagefile.h"
#include "shared/skin.h"

#include "tests/support/filebytes.h"
#include "tests/support/picturefixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace kirimo;
using kirimo::test::fileBytes;
using kirimo::test::writeFile;

namespace {

// A bitmap whose every pixel differs, so a row or channel out of place shows.
QByteArray patternedBmp(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // The pattern is painted in RGB32 and converted afterwards, because setPixel on an indexed
    // image takes a palette index and not a colour.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40 % 256, y * 60 % 256, (x * 7 + y * 13) % 256));
    }
    if (format != image.format())
        image = image.convertToFormat(format);
    // The buffer writes straight into this array, so the array is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Overwrites four bytes, lowest first, in an array that already reaches past at + 3. The cast to
// unsigned gives negative values their two's complement bytes: -4 is stored as FC FF FF FF.
void putLittleEndian32(QByteArray &b, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(quint32(v) >> (8 * i) & 0xFF);
}

// The same 24-bit picture stored top-down (a negative height).
QByteArray topDown(const QByteArray &bmp, int width, int height)
{
    // Bitmap rows are padded to a multiple of four bytes. Five pixels take 15 bytes, and (15 + 3)
    // & ~3 gives 16.
    const int stride = (width * 3 + 3) & ~3;
    // The first 54 bytes are the 14-byte file header and the 40-byte info header. An ordinary
    // bitmap stores its bottom row first, so copying the rows from the last to the first puts the
    // top row in front. The height at offset 22 then has to turn negative, or the picture would
    // read upside down.
    QByteArray b = bmp.left(54);
    for (int y = height - 1; y >= 0; --y)
        b += bmp.mid(54 + y * stride, stride);
    putLittleEndian32(b, 22, -height);
    return b;
}

// The pixels 16 bytes after the headers, where the file header says.
QByteArray pixelsAfterAGap(const QByteArray &bmp)
{
    // Offset 10 of the file header says where the pixels begin. A reader that assumes 54 would
    // take the 0x5A filler for the first pixels and shift the rest by 16 bytes.
    QByteArray b = bmp.left(54) + QByteArray(16, '\x5A') + bmp.mid(54);
    putLittleEndian32(b, 10, 54 + 16);
    return b;
}

// Gives the slots values of both signs and differing texts, so a shifted or swapped line shows.
// Other tests rely on single values: slot 2 is 2 * 11 = 22, which readReport_data searches for in
// the bytes, and slot 3 is -3 * 7 = -21, which roundTrip expects on its line. Slots 0 and 1 hold
// the two ends of the 16-bit range.
SkinModel sampleModel()
{
    SkinModel m;
    m.backPicture = QStringLiteral("背景.bmp");
    for (int i = 0; i < kSkinXYSlots; ++i)
        m.skinXY[i] = qint16((i % 3 == 0) ? -i * 7 : i * 11);
    m.skinXY[0] = 32767;
    m.skinXY[1] = -32768;
    for (int i = 0; i < kSkinSStored; ++i)
        m.skinS[i] = QStringLiteral("pic%1.bmp").arg(i);
    m.skinS[TextColour] = QString::number(kSystemButtonText);
    m.skinS[BackgroundColour] = QStringLiteral("16777215");
    m.skinS[Author] = QStringLiteral("作者 abc");
    return m;
}
} // namespace

// QtTest runs the private slots in the order they are declared and calls a slot ending in _data
// first to fill the rows for its namesake. A failed QVERIFY or QCOMPARE returns from the method at
// once, so later checks may rely on earlier ones.
class TestSkin : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.ini"));
        SkinModel m = sampleModel();
        // Slot 19 exists in the model but has no line in the file. The text must therefore be
        // absent from the bytes, and the slot must be empty after loading into a fresh model.
        m.skinS[19] = QStringLiteral("never stored");
        QVERIFY(saveSkin(path, m));
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.count("\r\n"), kSetIniLines);
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.contains("never stored"));
        SkinModel back;
        QVERIFY(loadSkin(path, back));
        SkinModel expected = m;
        expected.skinS[19].clear();
        QCOMPARE(back, expected);
        // Number lines: blank or minus, digits, blank.
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting at the line feed leaves the carriage return on each piece. Piece 0 is the
        // background picture, so slot i is piece i + 1, and piece 4 is slot 3 with -21.
        QCOMPARE(lines.at(1), QByteArray(" 32767 \r"));
        QCOMPARE(lines.at(2), QByteArray("-32768 \r"));
        QCOMPARE(lines.at(4), QByteArray("-21 \r"));
    }

    void numberLines_data()
    {
        // clang-format off
        QTest::addColumn<QString>("line");
        // The marker lies outside the 16-bit range, so it cannot be mistaken for a number the
        // parser accepts.
        QTest::addColumn<int>("value"); // -99999: slot keeps its value
        QTest::newRow("written form") << " 12 " << 12;
        QTest::newRow("bare digits") << "12" << 12;
        QTest::newRow("negative") << "-3 " << -3;
        // Together the two halves pin the rounding: 12.5 would become 13 if halves went up, and
        // 13.5 would become 13 if the fraction were cut off.
        QTest::newRow("half to even, down") << "12.5" << 12;
        QTest::newRow("half to even, up") << "13.5" << 14;
        QTest::newRow("nearest") << " 7.6 " << 8;
        // A number beyond 32767 is refused and not wrapped. Squeezed into 16 bits, 40000 would
        // turn into 40000 - 65536 = -25536.
        QTest::newRow("out of range") << "40000" << -99999;
        QTest::newRow("lowest") << "-32768" << -32768;
        QTest::newRow("below range") << "-32769" << -99999;
        QTest::newRow("not a number") << "abc" << -99999;
        QTest::newRow("empty") << "" << -99999;
        QTest::newRow("blanks only") << "   " << -99999;
        // clang-format on
    }
    void numberLines()
    {
        QFETCH(QString, line);
        QFETCH(int, value);
        // An empty result in a row that expects a number becomes -1, which no row expects, so the
        // comparison fails with a readable value instead of reading an empty optional.
        const auto v = parseSkinNumber(line);
        if (value == -99999)
            QVERIFY(!v);
        else
            QCOMPARE(int(v.value_or(-1)), value);
    }

    void damagedFileKeepsSlotsAndReadsOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.ini"));
        QByteArray b = "back.bmp\r\n 10 \r\nabc\r\n 30 \r\n40000\r\n 50 \r\n";
        QVERIFY(writeFile(path, b));
        SkinModel m;
        // The presets differ from the default 0, so a slot that was kept can be told from one that
        // was reset. The text in skinS[0] does the same for the strings, which come after the
        // numbers and are not reached in this short file.
        m.skinXY[1] = 77;
        m.skinXY[3] = 88;
        m.skinS[0] = QStringLiteral("kept");
        QVERIFY(loadSkin(path, m));
        QCOMPARE(m.backPicture, QStringLiteral("back.bmp"));
        QCOMPARE(m.skinXY[0], qint16(10));
        QCOMPARE(m.skinXY[1], qint16(77)); // "abc"
        QCOMPARE(m.skinXY[2], qint16(30));
        QCOMPARE(m.skinXY[3], qint16(88)); // out of range
        QCOMPARE(m.skinXY[4], qint16(50));
        QCOMPARE(m.skinXY[5], qint16(0)); // missing line
        QCOMPARE(m.skinS[0], QStringLiteral("kept"));
    }

    // The report says what the reading found and changes nothing it stores.
    void readReport_data()
    {
        // An empty array stands for a file that is never written, so these rows cannot express a
        // file of zero length.
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("badLines");
        QTest::addColumn<QStringList>("badTexts");
        const QByteArray whole = skinFileBytes(sampleModel());
        QTest::newRow("whole file") << whole << true << 76 << QList<int>{} << QStringList{};
        // The extra line is not counted: lines stays at 76 and the text is not reported as a bad
        // number.
        QTest::newRow("lines after 76") << whole + "x\r\n" << true << 76 << QList<int>{} << QStringList{};
        QTest::newRow("damaged and short")
            << QByteArray("back.bmp\r\n 10 \r\nabc\r\n 30 \r\n40000\r\n 50 \r\n") << true << 6 << QList<int>{3, 5}
            << QStringList{QStringLiteral("abc"), QStringLiteral("40000")};
        QByteArray emptyNumber = whole;
        emptyNumber.replace("\r\n 22 \r\n", "\r\n\r\n"); // slot 2 (line 4) emptied
        QTest::newRow("empty number line") << emptyNumber << true << 76 << QList<int>{4} << QStringList{QString()};
        QTest::newRow("no file") << QByteArray() << false << 0 << QList<int>{} << QStringList{};
    }
    void readReport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opened);
        QFETCH(int, lines);
        QFETCH(QList<int>, badLines);
        QFETCH(QStringList, badTexts);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.ini"));
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        // Both models start out equal and read the same file, one with a report and one without,
        // so any difference comes from asking for the report.
        SkinModel withReport, without;
        SkinReadReport report;
        // A stale count has to be overwritten even when the file cannot be opened, where 0 is
        // expected.
        report.lines = 99; // filled afresh
        QCOMPARE(loadSkin(path, withReport, &report), opened);
        QCOMPARE(loadSkin(path, without), opened);
        QCOMPARE(withReport, without);
        QCOMPARE(report.opened, opened);
        QCOMPARE(report.lines, lines);
        QList<int> gotLines;
        QStringList gotTexts;
        for (const auto &b : report.badNumbers) {
            gotLines.append(b.line);
            gotTexts.append(b.text);
        }
        QCOMPARE(gotLines, badLines);
        QCOMPARE(gotTexts, badTexts);
        QCOMPARE(report.missing(lines + 1), opened && lines < kSetIniLines);
        QVERIFY(!report.missing(lines));
    }

    void linesAfter76AreNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.ini"));
        QByteArray b = skinFileBytes(sampleModel());
        b += "extra line\r\n";
        QVERIFY(writeFile(path, b));
        SkinModel m;
        QVERIFY(loadSkin(path, m));
        // Slot 19 has no line in the file, so it would be the place for an overlong reading to
        // leave a trace.
        QCOMPARE(m.skinS[19], QString());
        QCOMPARE(m, sampleModel());
    }

    void missingFileLeavesModel()
    {
        SkinModel m = sampleModel();
        // A failed load returns false and leaves the caller's model as it was, not cleared, so the
        // model still equals a fresh sample.
        QVERIFY(!loadSkin(QStringLiteral("/nonexistent/set.ini"), m));
        QCOMPARE(m, sampleModel());
    }

    void listing()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(root + QStringLiteral("Standard")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("空のスキン"))); // no set.ini: still listed
        // Four kinds of entry have to be sorted out: a folder counts even without set.ini, while a
        // hidden folder, a plain file and a link to a plain file do not.
        QVERIFY(QDir().mkpath(root + QStringLiteral(".hidden")));
        QVERIFY(writeFile(root + QStringLiteral("Standard/set.ini"), "x\r\n"));
        QVERIFY(writeFile(root + QStringLiteral("readme.txt"), "x"));
        QVERIFY(QFile::link(root + QStringLiteral("readme.txt"), root + QStringLiteral("link")));
        QStringList names = listSkins(root);
        // The test does not depend on the order of the list, so it sorts before comparing.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("Standard"), QStringLiteral("空のスキン")}));
        QVERIFY(listSkins(root + QStringLiteral("missing/")).isEmpty());
    }

    void folders_data()
    {
        // clang-format off
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("root");
        QTest::newRow("plain") << "/opt/kirimo" << "/opt/kirimo/skin/";
        // A program folder that already ends in a separator gets no second one. That holds for "/"
        // and for the backslash of "C:\", which is kept as it stands while the added part ends in
        // a forward slash.
        QTest::newRow("root of the file system") << "/" << "/skin/";
        QTest::newRow("drive root") << "C:\\" << "C:\\skin/";
        QTest::newRow("blanks") << "/home/a b/Kirimo 2" << "/home/a b/Kirimo 2/skin/";
        // clang-format on
    }
    void folders()
    {
        QFETCH(QString, program);
        QFETCH(QString, root);
        QCOMPARE(skinRoot(program), root);
    }

    void pictureNamesStayInTheirPackage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("bare") << "back.bmp" << true;
        QTest::newRow("japanese with blank") << "背景 1.bmp" << true;
        // Two dots inside a longer name are harmless; it is ".." as the whole name, or a
        // separator, that leads out of the folder.
        QTest::newRow("dots inside") << "a..b.bmp" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("up and out") << "../other/x.bmp" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        // Backslash and colon are refused on every platform, though both are legal in file names
        // on Linux, since skin settings can hold Windows paths.
        QTest::newRow("windows folder") << "sub\\x.bmp" << false;
        QTest::newRow("drive") << "C:x.bmp" << false;
        QTest::newRow("empty") << "" << false;
        // clang-format on
    }
    void pictureNamesStayInTheirPackage()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        // The skin's own name comes with a trailing backslash, which must turn into a single
        // forward slash. A refused picture name gives an empty path, so callers have to check for
        // that before opening anything.
        const QString p = skinFilePath(QStringLiteral("/opt/k/skin/"), QStringLiteral("blue\\"), name);
        if (allowed)
            QCOMPARE(p, QStringLiteral("/opt/k/skin/blue/") + name);
        else
            QCOMPARE(p, QString());
    }

    void colours_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The number holds red in its lowest byte, then green, then blue, the reverse of the usual
        // RRGGBB. So 255 is red, 16711680 is 0xFF0000 and therefore blue, and 1193046 is 0x123456
        // with red 0x56, green 0x34 and blue 0x12.
        QTest::newRow("red") << "255" << QColor(255, 0, 0);
        QTest::newRow("blue") << "16711680" << QColor(0, 0, 255);
        QTest::newRow("mixed") << "1193046" << QColor(0x56, 0x34, 0x12);
        // System colours have no fixed value here: they follow the application's palette, so this
        // row needs the application object to exist already.
        QTest::newRow("button face") << QString::number(kSystemButtonFace) << QGuiApplication::palette().color(QPalette::Button);
        QTest::newRow("button text") << QString::number(kSystemButtonText) << QGuiApplication::palette().color(QPalette::ButtonText);
        // clang-format on
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const auto c = skinColour(text);
        QVERIFY(c);
        QCOMPARE(*c, colour);
    }

    void colourNumbers()
    {
        // The way back swaps the bytes again: red 0x12 ends up lowest, giving 0x563412.
        QCOMPARE(colourNumber(QColor(0x12, 0x34, 0x56)), 0x563412);
        // The value is -2147483648 + 15, the signed reading of 0x8000000F. Being negative, it
        // cannot collide with a plain colour, which runs from 0 to 16777215.
        QCOMPARE(QString::number(kSystemButtonFace), QStringLiteral("-2147483633"));
        QVERIFY(!skinColour(QString()));
        QVERIFY(!skinColour(QStringLiteral("blue")));
        QCOMPARE(parseColourNumber(QStringLiteral("-2147483630")).value(), kSystemButtonText);
    }

    // Sixteen button pictures of 1 KB that each declare 4096 x 4096 took
    // 822 MB: a package's pictures share one budget, judged from their
    // headers before anything is decoded.
    void packagePicturesShareABudget()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder a picture lies in decides its package, so these are three packages. The test
        // makes no folders itself and relies on writeFile to create them.
        const QString a = dir.filePath("a/"), b = dir.filePath("b/"), c = dir.filePath("c/");
        qint64 decoded = 0;
        int loaded = 0;
        for (int i = 0; i < 16; ++i) {
            const QString path = a + QStringLiteral("button%1.gif").arg(i);
            QVERIFY(test::writeFile(path, test::gifDeclaring(4096, 4096)));
            const QImage image = readPicture(path);
            if (!image.isNull()) {
                ++loaded;
                // Each image is dropped at the end of its round, so the sizes are added up here.
                // The budget is charged by picture and not by the memory in use at the moment, or
                // all sixteen would load one after another.
                decoded += image.sizeInBytes();
            }
        }
        QVERIFY2(decoded <= kPackagePictureBudget, qPrintable(QString::number(decoded)));
        // The budget has room for one picture of 4096 x 4096 and not for two. The first one read
        // gets it, as the second reading of button0.gif shows.
        QCOMPARE(loaded, 1);
        // The one that fitted reads again: it is counted once.
        QVERIFY(!readPicture(a + QStringLiteral("button0.gif")).isNull());
        // Another package has a budget of its own.
        QVERIFY(test::writeFile(b + QStringLiteral("back.gif"), test::gifDeclaring(4096, 4096)));
        QVERIFY(!readPicture(b + QStringLiteral("back.gif")).isNull());
        // A package of real sizes loads whole.
        for (int i = 0; i < 17; ++i) {
            // Seventeen pictures of 400 x 300 have 2040000 pixels together, far fewer than the
            // 16777216 of a single 4096 x 4096 picture.
            const QString path = c + QStringLiteral("p%1.gif").arg(i);
            QVERIFY(test::writeFile(path, test::gifDeclaring(400, 300)));
            QVERIFY2(!readPicture(path).isNull(), qPrintable(path));
        }
    }

    // Plain 24-bit bitmaps are read by a pass of their own: the picture is
    // the one Qt's reader makes of the file, and what that pass does not
    // take is still read by Qt.
    void bitmapsReadAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("firstWholeRow");
        const QByteArray wide5 = patternedBmp(5, 4);
        QByteArray cut = wide5;
        // A row of five pixels takes 16 bytes, so the cut removes one byte of padding and two
        // bytes of the last pixel. The last stored row is the top row of the picture, which is why
        // the comparison for this file starts at row 1.
        cut.chop(3);
        QByteArray oversize = wide5;
        // Offset 18 is the width in the info header. Only the header changes, so the file claims
        // one pixel more than the cap while holding few pixel bytes.
        putLittleEndian32(oversize, 18, kPictureMaxSide + 1);
        // clang-format off
        QTest::newRow("1 wide, rows padded") << patternedBmp(1, 3) << true << 0;
        QTest::newRow("3 wide") << patternedBmp(3, 2) << true << 0;
        QTest::newRow("4 wide, no padding") << patternedBmp(4, 3) << true << 0;
        QTest::newRow("5 wide") << wide5 << true << 0;
        QTest::newRow("9 wide, padded") << patternedBmp(9, 3) << true << 0;
        QTest::newRow("12 wide") << patternedBmp(12, 2) << true << 0;
        QTest::newRow("top-down") << topDown(wide5, 5, 4) << true << 0;
        QTest::newRow("pixels after a gap") << pixelsAfterAGap(wide5) << true << 0;
        // Qt leaves the row it could not read as it found the memory.
        QTest::newRow("cut short") << cut << true << 1;
        QTest::newRow("wider than the cap") << oversize << true << 0;
        // An indexed picture is saved with a colour table and fewer than 24 bits a pixel, so it
        // takes the way through Qt's reader.
        QTest::newRow("palette") << patternedBmp(5, 4, QImage::Format_Indexed8) << false << 0;
        // clang-format on
    }
    void bitmapsReadAsQtReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, plain);
        QFETCH(int, firstWholeRow);
        // The fixture is of the kind the row says.
        QCOMPARE(bytes.at(28) == 24, plain);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("back.bmp"));
        QVERIFY(writeFile(path, bytes));
        const QImage ours = readPicture(path);
        QImageReader qt(path, "bmp");
        QImage theirs = qt.read();
        // Qt knows nothing of the cap, so its picture is dropped to match the null image expected
        // from readPicture. The later comparisons then hold for two null images as well.
        if (theirs.width() > kPictureMaxSide)
            theirs = QImage();
        QCOMPARE(ours.isNull(), theirs.isNull());
        QCOMPARE(ours.format(), theirs.format());
        QCOMPARE(ours.size(), theirs.size());
        const QRect whole(0, firstWholeRow, ours.width(), ours.height() - firstWholeRow);
        QCOMPARE(ours.copy(whole), theirs.copy(whole));
        // Comparing images looks at their pixels and not at their resolution, so the resolution
        // needs checks of its own.
        QCOMPARE(ours.dotsPerMeterX(), theirs.dotsPerMeterX());
        QCOMPARE(ours.dotsPerMeterY(), theirs.dotsPerMeterY());
    }

    void backgroundsLargerThanTheScreen_data()
    {
        QTest::addColumn<int>("extraWidth");
        QTest::addColumn<int>("extraHeight");
        QTest::addColumn<bool>("refused");
        // Beyond the screen by this much; the window adds 2 pixels.
        // clang-format off
        QTest::newRow("fits") << -2 << -2 << false;
        QTest::newRow("window one pixel wider") << -1 << -2 << true;
        QTest::newRow("taller") << -300 << 10 << true;
        // clang-format on
    }
    void backgroundsLargerThanTheScreen()
    {
        QFETCH(int, extraWidth);
        QFETCH(int, extraHeight);
        QFETCH(bool, refused);
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // An empty text means the size is accepted; otherwise the text is the message and has to
        // name the picture.
        const QString problem = oversizeBackground(QStringLiteral("back.gif"), screen + QSize(extraWidth, extraHeight));
        QCOMPARE(!problem.isEmpty(), refused);
        if (refused)
            QVERIFY(problem.contains(QStringLiteral("back.gif")));
    }
    void aboutTextLines()
    {
        for (const QString &author : {QStringLiteral("abc"), QString()}) {
            // The lines are parted by a lone carriage return, with no line feed anywhere. Without
            // an author the last line stays as a bare "Skin/", so the count is 8 in both cases.
            const QStringList lines = aboutText(author).split(QChar(u'\r'));
            QCOMPARE(lines.size(), 8);
            QCOMPARE(lines.at(0), QStringLiteral("Kirimo"));
            QCOMPARE(lines.at(1), QStringLiteral("Ver.2.00"));
            QVERIFY(lines.at(3).startsWith(QStringLiteral("E-Mail : ")));
            QVERIFY(lines.at(4).isEmpty());
            QVERIFY(lines.at(6).isEmpty());
            QCOMPARE(lines.at(7), QStringLiteral("Skin/") + author);
            QVERIFY(!aboutText(author).contains(QChar(u'\n')));
        }
    }
};

// This main creates a GUI application, which the palette colours and the primary screen need.
QTEST_MAIN(TestSkin)
#include "test_skin.moc"
