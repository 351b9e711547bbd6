// Skin packages as .zip files: the Standard skin exported and imported again
// is the same package; hostile archives are refused and leave nothing behind,
// neither a package nor a file outside it.

#include "shared/skin.h"
#include "skin-editor/package/skinarchive.h"
#include "tests/support/filebytes.h"
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

using namespace kirimo;
using kirimo::test::entriesUnder;
using kirimo::test::StagedFolder;

namespace {

// One entry of a test archive.
struct Entry {
    // The defaults make a bare {name, bytes} pair a regular file written once. The constructor is
    // not explicit, so the rows below can nest such braces in a QList<Entry>.
    Entry(QByteArray n = {}, QByteArray b = {}, unsigned t = AE_IFREG, QByteArray l = {}, qint64 r = 1)
        : name(std::move(n))
        , bytes(std::move(b))
        , type(t)
        , link(std::move(l))
        , repeat(r)
    {}
    QByteArray name;
    QByteArray bytes;
    // A libarchive file type. AE_IFREG writes `bytes`, AE_IFLNK uses `link`, and AE_IFDIR needs
    // neither.
    unsigned type;
    QByteArray link; // a symbolic link's target
    qint64 repeat;   // `bytes` written this many times
};

// Writes the entries in the given order with their names unaltered, so a path, a link or the same
// name twice reaches the archive as it stands. After a failed step nothing more is written and the
// result is false.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.link.constData());
        // The size goes into the header ahead of the data, so it must equal what the loop below
        // writes: 1,048,576 bytes times 1024 makes 1 GiB. Folders and links declare 0 and skip the
        // loop.
        archive_entry_set_size(entry, e.type == AE_IFREG ? e.bytes.size() * e.repeat : 0);
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        for (qint64 i = 0; ok && e.type == AE_IFREG && i < e.repeat; ++i)
            ok = archive_write_data(a, e.bytes.constData(), size_t(e.bytes.size())) == e.bytes.size();
        archive_entry_free(entry);
    }
    // The close stands left of && so that it runs even when an earlier step failed. It also writes
    // the zip's closing directory, so its own failure counts.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

QByteArray setIniBytes()
{
    SkinModel m;
    m.backPicture = QStringLiteral("back.bmp");
    return skinFileBytes(m);
}

} // namespace

// Lets the list travel as a QVariant from addColumn to QFETCH. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Entry>)

class TestSkinArchive : public QObject
{
    Q_OBJECT
private slots:
    void exportThenImportIsTheSamePackage()
    {
        StagedFolder f;
        QVERIFY(f.copyFromStage(QStringLiteral("skin/Standard")));
        const QString zip = f.path() + QStringLiteral("/Standard.zip");
        QVERIFY(exportSkinArchive(f.skinRoot(), QStringLiteral("Standard"), zip));
        const WriteResult r = importSkinArchive(zip, f.skinRoot(), QStringLiteral("標準の写し"));
        QVERIFY2(r, qPrintable(r.error));
        const QString a = f.skinRoot() + QStringLiteral("Standard/");
        const QString b = f.skinRoot() + QStringLiteral("標準の写し/");
        SkinModel ma, mb;
        QVERIFY(loadSkin(a + QStringLiteral("set.ini"), ma));
        QVERIFY(loadSkin(b + QStringLiteral("set.ini"), mb));
        QCOMPARE(mb, ma);
        // The names come from the copy, so each file that arrived is matched with its source. One
        // that did not arrive goes unseen here, and the check after the loop covers the back
        // picture.
        for (const QString &name : QDir(b).entryList(QDir::Files)) {
            QFile fa(a + name), fb(b + name);
            QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            QCOMPARE(fb.readAll(), fa.readAll());
        }
        QVERIFY(QDir(b).entryList(QDir::Files).contains(ma.backPicture));
        // Never over an existing package.
        QVERIFY(!importSkinArchive(zip, f.skinRoot(), QStringLiteral("Standard")));
        // Nor under a name the new-skin dialog refuses.
        for (const char *bad : {"..", ".hidden", "a/b", ""})
            QVERIFY2(!importSkinArchive(zip, f.skinRoot(), QString::fromUtf8(bad)), bad);
    }

    void hostileArchivesAreRefused_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        const Entry ini{"set.ini", setIniBytes()};
        const Entry back{"back.bmp", QByteArray("BM")};
        // clang-format off
        QTest::newRow("parent folder") << QList<Entry>{ini, {"../x", "x"}};
        QTest::newRow("absolute path") << QList<Entry>{ini, {"/etc/x", "x"}};
        QTest::newRow("folder part") << QList<Entry>{ini, {"sub/back.bmp", "x"}};
        QTest::newRow("backslash folder") << QList<Entry>{ini, {"..\\x", "x"}};
        QTest::newRow("a folder") << QList<Entry>{ini, {"sub/", {}, AE_IFDIR}};
        // The name is an ordinary picture name. Only the entry's type tells it from a row that
        // would be a plain file.
        QTest::newRow("a symbolic link") << QList<Entry>{ini, {"back.bmp", {}, AE_IFLNK, "/etc/passwd"}};
        QTest::newRow("hidden name") << QList<Entry>{ini, {".x", "x"}};
        QTest::newRow("twice the same") << QList<Entry>{ini, back, back};
        QTest::newRow("no set.ini") << QList<Entry>{back};
        // 1024 bytes written 65 times make 66,560, which is 1 KiB more than 64 KiB.
        QTest::newRow("set.ini too large") << QList<Entry>{{"set.ini", QByteArray(1024, ' '), AE_IFREG, {}, 65}};
        QTest::newRow("1 GB entry") << QList<Entry>{ini, {"back.bmp", QByteArray(1 << 20, '\0'), AE_IFREG, {}, 1024}};
        // clang-format on
        QList<Entry> many{ini};
        // Numbered names keep the entries distinct, so this row does not repeat the duplicate
        // case. With set.ini the list holds 100,001.
        for (int i = 0; i < 100000; ++i)
            many << Entry{"p" + QByteArray::number(i) + ".bmp", "x"};
        QTest::newRow("100,000 entries") << many;
    }
    void hostileArchivesAreRefused()
    {
        QFETCH(QList<Entry>, entries);
        StagedFolder f;
        // Made beforehand, so that creating the skin root cannot show up as a difference in the
        // listing.
        QVERIFY(QDir().mkpath(f.skinRoot()));
        const QString zip = f.path() + QStringLiteral("/hostile.zip");
        // An archive that could not be built would be refused too and pass for the wrong reason.
        QVERIFY(writeZip(zip, entries));
        // Taken once the zip exists, so the zip stands in both listings. It covers the program
        // folder and not just the skin root.
        const QStringList before = entriesUnder(f.path());
        const WriteResult r = importSkinArchive(zip, f.skinRoot(), QStringLiteral("New"));
        QVERIFY(!r);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(entriesUnder(f.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestSkinArchive)
#include "test_skinarchive.moc"
