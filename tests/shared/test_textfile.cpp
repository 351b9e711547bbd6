/*
 * Checks how text files are decoded from Windows code page 932, split into lines, encoded again
 * and replaced on disk. The character tests go through the decoder and encoder directly, while the
 * line tests pass through a real file and compare its bytes. A byte that forms no character is
 * carried as a private character, 0xF700 plus the byte, so that saving can put it back. The last
 * tests make writing fail and check that the old file survives, that the error is told and that no
 * temporary file is left.
 */
#include "shared/textfile.h"
#include "tests/support/filebytes.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace kirimo;
using kirimo::test::fileBytes;
using kirimo::test::writeFile;

namespace {
// Splits a double-byte code into its lead and trail byte: 0x8790 becomes 87 90.
QByteArray pair(int code)
{
    QByteArray b;
    b.append(char(code >> 8));
    b.append(char(code & 0xFF));
    return b;
}

// Codes that Windows reads but writes back as another code of the same character.
const QList<QPair<int, int>> kWindowsRewrites = {
    {0x8790, 0x81E0}, {0x8791, 0x81DF}, {0x8792, 0x81E7}, {0x8795, 0x81E3}, {0x8796, 0x81DB}, {0x8797, 0x81DA},
    {0x879A, 0x81E6}, {0x879B, 0x81BF}, {0x879C, 0x81BE}, {0xFA4A, 0x8754}, {0xFA4B, 0x8755}, {0xFA4C, 0x8756},
    {0xFA4D, 0x8757}, {0xFA4E, 0x8758}, {0xFA4F, 0x8759}, {0xFA50, 0x875A}, {0xFA51, 0x875B}, {0xFA52, 0x875C},
    {0xFA53, 0x875D}, {0xFA54, 0x81CA}, {0xFA58, 0x878A}, {0xFA59, 0x8782}, {0xFA5A, 0x8784}, {0xFA5B, 0x81E6},
    {0xED40, 0xFA5C}, {0xEEEF, 0xFA40}, {0xEEF9, 0x81CA},
};
} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void windowsCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Each row is checked in both directions, so it may only hold codes that are written back
        // as they were read. Plain Shift_JIS tables give U+301C for 0x8160, where the Windows
        // table gives U+FF5E.
        QTest::newRow("wave dash 0x8160 is the fullwidth tilde") << pair(0x8160) << QStringLiteral("\uFF5E");
        QTest::newRow("0x815F fullwidth reverse solidus") << pair(0x815F) << QStringLiteral("\uFF3C");
        QTest::newRow("0x8161 parallel") << pair(0x8161) << QStringLiteral("\u2225");
        QTest::newRow("0x817C fullwidth minus") << pair(0x817C) << QStringLiteral("\uFF0D");
        QTest::newRow("NEC row 13 circled one") << pair(0x8740) << QStringLiteral("\u2460");
        QTest::newRow("IBM extension") << pair(0xFA5C) << QStringLiteral("\u7E8A");
        QTest::newRow("half-width katakana") << QByteArray("\xB1") << QStringLiteral("\uFF71");
        QTest::newRow("control bytes as Windows has them")
            << QByteArray("\x1A\x1C\x7F") << QStringLiteral("\x1A\x1C\x7F");
        QTest::newRow("kanji and kana") << QByteArray("\x93\xfa\x96\x7b\x82\xa0") << QStringLiteral("日本あ");
        QTest::newRow("user-defined area") << pair(0xF040) << QStringLiteral("\uE000");
    }
    void windowsCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCp932(bytes), text);
        QCOMPARE(encodeCp932(text), bytes);
    }

    void duplicatesAreWrittenAsWindowsWritesThem()
    {
        for (const auto &[read, written] : kWindowsRewrites) {
            const QString c = decodeCp932(pair(read));
            // One character shows that the pair was understood; a pair that is not assigned would
            // come back as separate raw bytes.
            QCOMPARE(c.size(), 1);
            QVERIFY2(encodeCp932(c) == pair(written), qPrintable(QString::number(read, 16)));
        }
    }

    // Every character of the rows that Windows writes back unchanged survives a
    // read and write-back byte for byte.
    void everyCharacterRoundTrips()
    {
        // Collects single bytes first: printable ASCII, then half-width katakana from 0xA1 to
        // 0xDF. Line end bytes are left out, so the whole collection is a single line of the file.
        QByteArray all;
        for (int b = 0x20; b < 0x7F; ++b)
            all.append(char(b));
        for (int b = 0xA1; b <= 0xDF; ++b)
            all.append(char(b));
        QSet<int> rewritten;
        for (const auto &p : kWindowsRewrites)
            rewritten.insert(p.first);
        int doubles = 0;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            // The bytes from 0xA0 to 0xDF do not start a pair, so lead bytes run from 0x81 to 0x9F
            // and from 0xE0 to 0xFC.
            if (lead >= 0xA0 && lead <= 0xDF)
                continue;
            if (lead == 0xED || lead == 0xEE) // NEC-selected IBM rows: Windows writes them as rows 0xFA-0xFC
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const int code = lead << 8 | trail;
                if (rewritten.contains(code))
                    continue;
                const QString c = decodeCp932(pair(code));
                // An unassigned pair decodes to two characters or to a private one for a raw byte.
                // The test is about real characters, so such pairs are passed over here.
                if (c.size() != 1 || (c.at(0).unicode() >= 0xF780 && c.at(0).unicode() <= 0xF7FF))
                    continue; // unassigned
                all += pair(code);
                ++doubles;
            }
        }
        // JIS X 0208 with Windows' NEC and IBM rows and the user-defined area.
        QVERIFY2(doubles > 7000 + 1880, qPrintable(QString::number(doubles)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.dat"));
        QVERIFY(writeFile(path, all + "\r\n"));
        const auto lines = readLines(path);
        QVERIFY(lines);
        // A second line would mean that some byte of a pair was taken for a line end.
        QCOMPARE(lines->size(), 1);
        QVERIFY(writeLines(path, *lines));
        QCOMPARE(fileBytes(path), all + "\r\n");
    }

    void invalidBytesSurvive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone lead byte at the end") << QByteArray("abc\x82");
        // The literal is split because a hex escape takes every hex digit that follows, and the A
        // would become part of it. 0x41 may be a trail byte, but 0x8241 is not assigned, so both
        // bytes must survive on their own.
        QTest::newRow("lead byte before ASCII") << QByteArray("\x82"
                                                              "A\r\n");
        QTest::newRow("unassigned pair") << QByteArray("\x85\x40x\r\n");
        QTest::newRow("bytes never valid") << QByteArray("\x80\xA0\xFD\xFE\xFF\r\n");
        QTest::newRow("UTF-8 text") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    }
    void invalidBytesSurvive()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.dat"));
        QVERIFY(writeFile(path, bytes));
        const auto lines = readLines(path);
        QVERIFY(lines);
        QVERIFY(writeLines(path, *lines));
        QByteArray expected = bytes;
        // Saving ends the last line with CR LF even if the file had none, so this is the one
        // change allowed.
        if (!expected.endsWith("\r\n"))
            expected += "\r\n";
        QCOMPARE(fileBytes(path), expected);
    }

    // After the first save a load and save changes nothing; where a raw byte
    // would join its neighbour it becomes '?' and the neighbour stays.
    void loadAndSaveSettles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("firstSave");
        // EE EE is not assigned, so the first EE stays raw and EE 77 is read as a character that
        // is written as FB 94. Left in place, the raw EE would pair with the new FB on the next
        // load, so it is written as '?'.
        QTest::newRow("raw lead before a neighbour written with another code")
            << QByteArray("\x33\x93\xFA\x20\xEE\xEE\x77") << QByteArray("\x33\x93\xFA\x20?\xFB\x94");
        QTest::newRow("raw lead before an NEC-selected code") << QByteArray("\x81\xEE\xE1") << QByteArray("?\xFC\x40");
        QTest::newRow("raw lead alone") << QByteArray("\xEE\xEE\x77") << QByteArray("?\xFB\x94");
        // The code 88 9F is written unchanged and 85 88 is not assigned, so the raw byte cannot
        // join it and stays.
        QTest::newRow("raw lead before a code written as it stands")
            << QByteArray("\x85\x88\x9F") << QByteArray("\x85\x88\x9F");
        // EE 88 is written as FB A4, but 81 FB is not an assigned pair. A rewritten neighbour
        // alone is therefore no reason to give up the raw byte.
        QTest::newRow("raw lead before a rewritten code it cannot join")
            << QByteArray("\x81\xEE\x88") << QByteArray("\x81\xFB\xA4");
        QTest::newRow("raw lead that cannot join ASCII") << QByteArray("\x82"
                                                                       "A")
                                                         << QByteArray("\x82"
                                                                       "A");
        QTest::newRow("raw lead at the end") << QByteArray("memo\x81") << QByteArray("memo\x81");
        QTest::newRow("raw lead before a line end") << QByteArray("memo\x81\r\n") << QByteArray("memo\x81\r\n");
        // None of 80, A0, FD and FF starts a pair, so they stay even though both codes between
        // them are rewritten, ED 40 to FA 5C and 87 90 to 81 E0.
        QTest::newRow("bytes never valid next to kanji")
            << QByteArray("\x80\xED\x40\xA0\xFD\x87\x90\xFF") << QByteArray("\x80\xFA\x5C\xA0\xFD\x81\xE0\xFF");
    }
    void loadAndSaveSettles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, firstSave);
        QCOMPARE(encodeCp932(decodeCp932(bytes)).toHex(' '), firstSave.toHex(' '));
        // The result of the first save must be a fixed point: reading and writing it again gives
        // the same bytes. Hex text keeps a failure readable.
        QCOMPARE(encodeCp932(decodeCp932(firstSave)).toHex(' '), firstSave.toHex(' '));
    }

    // Text typed next to a raw byte reads back exactly as typed.
    void typedTextReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // 0x81 followed by the A, 0x41, would read back as one Japanese character and swallow the
        // typed letter, so the raw byte gives way.
        QTest::newRow("ABC typed after a lone lead byte")
            << QStringLiteral("memo\uF781ABC") << QByteArray("memo?ABC") << QStringLiteral("memo?ABC");
        QTest::newRow("hiragana typed after a lone lead byte")
            << QStringLiteral("\uF79F\u3042") << QByteArray("?\x82\xA0") << QStringLiteral("?\u3042");
        QTest::newRow("two raw bytes that would join each other")
            << QStringLiteral("\uF788\uF79F") << QByteArray("?\x9F") << QStringLiteral("?\uF79F");
        // What a raw byte may do depends on what its neighbour became. 9F would join the 82 that
        // follows and turns into '?'; 88 would have joined 9F, but it cannot join '?', so it
        // stays.
        QTest::newRow("a raw byte kept before one that became '?'")
            << QStringLiteral("\uF788\uF79F\u3042") << QByteArray("\x88?\x82\xA0") << QStringLiteral("\uF788?\u3042");
        // The bytes D2 and A1 are valid katakana by themselves. Written raw they would read back
        // as other characters than the private ones in the text, so both become '?'.
        QTest::newRow("the private character of a half-width katakana byte")
            << QStringLiteral("\uF7D2\uF7A1") << QByteArray("??") << QStringLiteral("??");
        // FD and 80 do not start a pair, so they may stand before any character.
        QTest::newRow("a raw byte that cannot join") << QStringLiteral("\uF7FDA\uF780\u3042")
                                                     << QByteArray("\xFD"
                                                                   "A\x80\x82\xA0")
                                                     << QStringLiteral("\uF7FDA\uF780\u3042");
    }
    void typedTextReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QCOMPARE(encodeCp932(text).toHex(' '), bytes.toHex(' '));
        QCOMPARE(decodeCp932(bytes), readBack);
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // An empty file has no lines at all, which differs from a file holding one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("CR LF at the end gives no extra line") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << QStringList{"", "", "x", ""};
        QTest::newRow("lone CR stays in the line") << QByteArray("a\rb\r\n") << QStringList{"a\rb"};
        QTest::newRow("blanks kept") << QByteArray("  a \r\n") << QStringList{"  a "};
        QTest::newRow("lone CR at the end stays") << QByteArray("a\r\nb\r") << QStringList{"a", "b\r"};
        // Neither CR nor LF can be a trail byte, so a lead byte in front of them must not swallow
        // the line end. It becomes U+F782 and the line ends as usual.
        QTest::newRow("lead byte before CR LF is a raw byte")
            << QByteArray("\x82\r\n\x82\n") << QStringList{QString(QChar(0xF782)), QString(QChar(0xF782))};
        QTest::newRow("ASCII, then a pair") << QByteArray("ab\x82\xa0\r\nc") << QStringList{"abあ", "c"};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.dat"));
        QVERIFY(writeFile(path, bytes));
        QCOMPARE(readLines(path).value_or(QStringList{"<missing>"}), lines);
    }

    void writeEndsEveryLineWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.dat"));
        QVERIFY(writeLines(path, {QStringLiteral("予定"), QString(), QStringLiteral("b")}));
        // The second byte of the first character is 0x5C, the code of the backslash, and has to be
        // written as it is. The empty string in the middle gives a bare CR LF.
        QCOMPARE(fileBytes(path), QByteArray("\x97\x5c\x92\xe8\r\n\r\nb\r\n"));
        // Writing no lines replaces the earlier content with a file of zero bytes.
        QVERIFY(writeLines(path, {}));
        QCOMPARE(fileBytes(path), QByteArray());
    }

    void missingFileIsNotALine() { QVERIFY(!readLines(QStringLiteral("/nonexistent/kirimo/x.dat"))); }

    void failedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        // A temporary folder is private to its owner. Others must be able to pass through it, or
        // the unprivileged child below would fail for the wrong reason.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        const QString folder = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/ToDo.dat");
        QVERIFY(writeFile(path, "old\r\n"));
        // The file stays writable for its owner while its folder does not. The write fails because
        // no replacement can be made beside the file, not because of the file's own permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        auto attempt = [&] { return writeLines(path, {QStringLiteral("new")}); };
        bool failed = false;
        if (::geteuid() == 0) {
            // Folder permissions do not bind root: write as an unprivileged user.
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The group is changed first, since a process that has given up root may no longer
                // change it. The exit code carries the result to the parent: 0 saved, 1 failed
                // with a message, 2 failed without one, 3 could not change user. Leaving through
                // _exit skips the destructors, so the child does not remove the temporary folder
                // the parent still uses.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(3);
                const WriteResult r = attempt();
                ::_exit(r.ok ? 0 : (r.error.isEmpty() ? 2 : 1));
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            QVERIFY(WIFEXITED(status));
            QVERIFY(WEXITSTATUS(status) != 3);
            failed = WEXITSTATUS(status) == 1;
        } else {
            const WriteResult r = attempt();
            failed = !r.ok && !r.error.isEmpty();
        }
        // Write permission is given back before the checks, so that the temporary folder can be
        // removed even if one of them fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(failed);
        QCOMPARE(fileBytes(path), QByteArray("old\r\n"));
        // The listing includes hidden files, so a half-written replacement left behind would show.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ToDo.dat")});
    }

    void failedWriteReportsAnError()
    {
        QTemporaryDir dir;
        // The target is a folder: the replacement cannot be renamed over it.
        const QString path = dir.filePath(QStringLiteral("Ala.dat"));
        // The inner folder keeps the target from being empty, and its survival is checked at the
        // end.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/keep")));
        const WriteResult r = writeLines(path, {QStringLiteral("x")});
        QVERIFY(!r.ok);
        // A sentence naming the file, then the system's reason on its own line.
        const QStringList lines = r.error.split(QLatin1Char('\n'));
        // The message has exactly two lines. The parts can also be had separately: sentence()
        // gives the first line and reason the second.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("「%1」を保存できませんでした。").arg(QDir::toNativeSeparators(path)));
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(lines.last(), r.reason);
        QCOMPARE(r.sentence(), lines.first());
        QVERIFY(QFileInfo(path + QStringLiteral("/keep")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // nothing left beside
    }

    // A full disk is told with the system's reason, and the old file stays.
    // The disk is a small tmpfs, mounted in a mount namespace of a child.
    void fullDiskGivesTheSystemsReason()
    {
        QTemporaryDir dir;
        const kirimo::test::SmallDiskRun run =
            kirimo::test::runOnSmallDisk(dir.path(), "64k", [&]() -> std::optional<QByteArray> {
                const QString path = dir.filePath(QStringLiteral("ToDo.dat"));
                if (!writeFile(path, "old\r\n"))
                    return std::nullopt;
                // 20000 lines of 16 characters and CR LF make 360000 bytes, several times the
                // 65536 of the disk, so the write must run out of space.
                const WriteResult r = writeLines(path, QStringList(20000, QStringLiteral("0123456789abcdef")));
                // The results come back as lines of text: the ok flag, the error, the file's
                // content and the number of files. Line feeds in the error become blanks so that
                // it fills one line only.
                return QByteArray::number(r.ok) + '\n' + QString(r.error).replace('\n', ' ').toUtf8() + '\n'
                       + fileBytes(path) + '\n'
                       + QByteArray::number(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size());
            });
        if (!run.mounted)
            QSKIP("cannot mount a small file system here (needs root)");
        QCOMPARE(run.exitCode, 0);
        const QByteArray &report = run.report;
        const QList<QByteArray> f = report.split('\n');
        // The content "old\r\n" brings a line feed of its own and splits into two fields, so four
        // results give five. Fields 2 and 3 are joined again below to compare the content.
        QCOMPARE(f.size(), 5);
        QCOMPARE(f[0], QByteArray("0"));
        QVERIFY2(f[1].contains(std::strerror(ENOSPC)), f[1].constData());
        QCOMPARE(f[2] + '\n' + f[3], QByteArray("old\r\n"));
        QCOMPARE(f[4], QByteArray("1")); // nothing left beside it
    }

    void removeMissingFileIsNoError()
    {
        QTemporaryDir dir;
        // Removing a file that is not there counts as success, since the wanted state is already
        // reached.
        QVERIFY(removeFile(dir.filePath(QStringLiteral("none.dat"))));
        const QString path = dir.filePath(QStringLiteral("a.dat"));
        QVERIFY(writeFile(path, "x"));
        QVERIFY(removeFile(path));
        QVERIFY(!QFile::exists(path));
    }
};

// Files and text need no screen, so this main creates only the core application.
QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
