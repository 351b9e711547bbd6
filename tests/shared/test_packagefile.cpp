// Skin packages come from other people: files that would block, never end,
// lie outside the package or are too large count as files that cannot be
// read, and reading them never waits.

#include "shared/packagefile.h"
#include "shared/skin.h"
#include "tests/support/filebytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kirimo;
using kirimo::test::writeFile;

namespace {

// A failed QVERIFY returns only from this helper: the failure is recorded, but the caller goes on.
void savePicture(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "BMP"));
}

// A GIF whose header and frame claim 5600 x 5600 pixels, in a few dozen bytes.
QByteArray pixelBombGif()
{
    QByteArray g("GIF89a");
    g += QByteArray::fromHex("e015e015800000"); // screen 5600 x 5600, two colours
    g += QByteArray::fromHex("000000ffffff");
    g += QByteArray::fromHex("2c00000000e015e01500"); // one frame, as large
    g += QByteArray::fromHex("02012c00");             // LZW: clear, end
    g += ';';
    return g;
}

// Lines of a set.ini whose backPicture is "back.bmp" and slot k holds k.
QByteArray setIni()
{
    QByteArray s("back.bmp\r\n");
    // Each number is its slot's own index with a blank on both sides, so a reader that is off by
    // one line gets a value that does not match: slot 55 must read 55.
    for (int slot = 0; slot < kSkinXYSlots; ++slot)
        s += ' ' + QByteArray::number(slot) + " \r\n";
    for (int slot = 0; slot < kSkinSStored; ++slot)
        s += "s" + QByteArray::number(slot) + "\r\n";
    return s;
}

// One case: make puts the file, link or folder into a package folder that already exists, and
// outside is a second folder beyond it. readable says whether the reader must accept what it finds
// at file.
struct Fixture {
    const char *name;
    const char *file; // inside the package
    std::function<void(const QString &package, const QString &outside)> make;
    bool readable;
};

// Makes a symbolic link at path that points to target. QFile::link does not overwrite, so path
// must still be free.
void link(const QString &target, const QString &path) { QVERIFY(QFile::link(target, path)); }

// Built once and returned by reference, so the index in a test row names the same case when the
// test runs.
const QList<Fixture> &pictures()
{
    static const QList<Fixture> cases = {
        {"plain picture", "back.bmp", [](const QString &p, const QString &) { savePicture(p + "/back.bmp", 30, 20); },
         true},
        {"link to a picture inside the package", "back.bmp",
         [](const QString &p, const QString &) {
             QDir(p).mkdir("pics");
             savePicture(p + "/pics/real.bmp", 30, 20);
             link(p + "/pics/real.bmp", p + "/back.bmp");
         },
         true},
        {"folder of the package reached through a link", "shared/back.bmp",
         [](const QString &p, const QString &o) {
             // The picture lies outside, but the link is the folder and not the file itself. This
             // must be readable, while a file that is itself a link to the outside must not.
             savePicture(o + "/back.bmp", 30, 20);
             link(o, p + "/shared");
         },
         true},
        {"link to a picture outside the package", "back.bmp",
         [](const QString &p, const QString &o) {
             savePicture(o + "/secret.bmp", 30, 20);
             link(o + "/secret.bmp", p + "/back.bmp");
         },
         false},
        {"FIFO", "back.bmp",
         [](const QString &p, const QString &) { QCOMPARE(::mkfifo(QFile::encodeName(p + "/back.bmp"), 0600), 0); },
         false},
        {"link to /dev/zero", "back.bmp", [](const QString &p, const QString &) { link("/dev/zero", p + "/back.bmp"); },
         false},
        {"folder", "back.bmp", [](const QString &p, const QString &) { QDir(p).mkdir("back.bmp"); }, false},
        {"pixel bomb", "back.gif",
         [](const QString &p, const QString &) { QVERIFY(writeFile(p + "/back.gif", pixelBombGif())); }, false},
        {"as wide as allowed", "back.bmp",
         [](const QString &p, const QString &) { savePicture(p + "/back.bmp", kPictureMaxSide, 2); }, true},
        {"wider than allowed", "back.bmp",
         [](const QString &p, const QString &) { savePicture(p + "/back.bmp", kPictureMaxSide + 1, 2); }, false},
        {"more bytes than allowed", "back.bmp",
         [](const QString &p, const QString &) {
             // A valid picture comes first and is then made longer, so its size in bytes is the
             // only ground for refusing it.
             savePicture(p + "/back.bmp", 30, 20);
             QVERIFY(QFile::resize(p + "/back.bmp", kPictureMaxBytes + 1)); // sparse
         },
         false},
    };
    return cases;
}

const QList<Fixture> &setInis()
{
    static const QList<Fixture> cases = {
        {"plain set.ini", "set.ini",
         [](const QString &p, const QString &) { QVERIFY(writeFile(p + "/set.ini", setIni())); }, true},
        {"FIFO", "set.ini",
         [](const QString &p, const QString &) { QCOMPARE(::mkfifo(QFile::encodeName(p + "/set.ini"), 0600), 0); },
         false},
        {"link to /dev/zero", "set.ini", [](const QString &p, const QString &) { link("/dev/zero", p + "/set.ini"); },
         false},
        {"link outside the package", "set.ini",
         [](const QString &p, const QString &o) {
             QVERIFY(writeFile(o + "/set.ini", setIni()));
             link(o + "/set.ini", p + "/set.ini");
         },
         false},
        {"10 MB after its 76 lines", "set.ini",
         [](const QString &p, const QString &) {
             // The extra 10 << 20 bytes, 10485760 of them, have no line end and come after all the
             // lines a skin needs, so the file must still load.
             QVERIFY(writeFile(p + "/set.ini", setIni() + QByteArray(10 << 20, '7')));
         },
         true},
    };
    return cases;
}

// Builds the current row's case in dir and hands back the path to read and the expected result.
// QFETCH works here because it looks up the row that is running. If a check fails in here, path
// and readable keep the caller's values.
void makeCase(const QList<Fixture> &cases, QTemporaryDir &dir, QString &path, bool &readable)
{
    QFETCH(int, index);
    const Fixture &f = cases.at(index);
    // The outside folder is a sibling of skin, so it lies neither in the package nor in the folder
    // around it.
    const QString package = dir.filePath("skin/hostile");
    const QString outside = dir.filePath("elsewhere");
    QVERIFY(QDir().mkpath(package) && QDir().mkpath(outside));
    f.make(package, outside);
    path = package + '/' + QLatin1String(f.file);
    readable = f.readable;
}

// Rows carry only an index, so a test must pass makeCase the same list that its _data function
// passed here.
void addRows(const QList<Fixture> &cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).name) << i;
}

} // namespace

class TestPackageFile : public QObject
{
    Q_OBJECT
private slots:
    // The leading :: is needed: inside the class, the plain name means the test slot and not the
    // list of cases.
    void pictures_data() { addRows(::pictures()); }
    void pictures()
    {
        QTemporaryDir dir;
        QString path;
        bool readable = false;
        makeCase(::pictures(), dir, path, readable);
        // Started after the case is made, so that only the reading is timed.
        QElapsedTimer t;
        t.start();
        const QImage image = readPicture(path);
        QCOMPARE(!image.isNull(), readable);
        QVERIFY2(t.elapsed() < 2000, "reading waited");
    }

    void setInis_data() { addRows(::setInis()); }
    void setInis()
    {
        QTemporaryDir dir;
        QString path;
        bool readable = false;
        makeCase(::setInis(), dir, path, readable);
        SkinModel model;
        // After a refused load the model must also equal a fresh one, so nothing read halfway may
        // stay in it.
        QCOMPARE(loadSkin(path, model), readable);
        if (readable) {
            QCOMPARE(model.backPicture, QStringLiteral("back.bmp"));
            QCOMPARE(model.skinXY[55], qint16(55));
            QCOMPARE(model.skinS[Author], QStringLiteral("s18"));
        } else {
            QCOMPARE(model, SkinModel());
        }
    }

    // A line that the byte cap cuts is not read; the lines before it are.
    void setIniCutByTheCap()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("set.ini");
        QByteArray s = setIni();
        // Takes off the last line, s18, and puts one of kSetIniMaxBytes letters in its place. With
        // the lines before it the file is longer than that number, so the cap falls inside this
        // line.
        s.chop(QByteArray("s18\r\n").size());
        s += QByteArray(kSetIniMaxBytes, 'a') + "\r\n";
        QVERIFY(writeFile(path, s));
        SkinModel model;
        // A marker in the slot of the cut line: it shows that the slot is left alone, neither
        // filled with part of the line nor emptied.
        model.skinS[Author] = QStringLiteral("kept");
        QVERIFY(loadSkin(path, model));
        QCOMPARE(model.skinS[17], QStringLiteral("s17"));
        QCOMPARE(model.skinS[Author], QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestPackageFile)
#include "test_packagefile.moc"
