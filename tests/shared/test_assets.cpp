// The program folder's assets as the build staged them: skins that load and
// lay out every panel usably, sounds that players accept, and a settings file
// for the first start. Works on a copy, never on the staged folder itself.

#include "shared/skin.h"
#include "shared/textfile.h"
#include "tests/support/filebytes.h"
#include "tests/support/stagedfolder.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QtEndian>
#include <QtTest>

using namespace kirimo;
using kirimo::test::fileBytes;
using kirimo::test::StagedFolder;

namespace {

// Runs against one private copy of the staged folder, which initTestCase fills before the other
// tests read from it. For each skin listed there, the coordinates from its settings and the sizes
// of its pictures become rectangles, which are checked for bounds and overlap. The sound tests
// decode raw bytes through the small readers here. Those readers check no bounds, so a caller must
// first prove that the array is long enough.
quint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 be32(const QByteArray &b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }
quint16 be16(const QByteArray &b, int at) { return qFromBigEndian<quint16>(b.constData() + at); }

// The name is a bare pointer that owns nothing. Only string literals are stored in it, so it
// outlives the lists and can serve as a failure message.
struct Element {
    const char *name;
    QRect rect;
};

// Sizes of the elements whose size the skin does not set: month digits get
// the 55 pixels before the year; the combos' height is the widget style's.
QList<QList<Element>> panels(const SkinModel &m)
{
    // Places an element of fixed size at an offset from a stored position. If pair 7 holds 100 and
    // 20, at(7, 33, 0, 89, 41) starts at x 133, y 20.
    auto at = [&](int pair, int dx, int dy, int w, int h) {
        return QRect(m.xy(pair, 0) + dx, m.xy(pair, 1) + dy, w, h);
    };
    // A position pair is followed by its size pair, so sized(2) takes x and y from pair 2, width
    // and height from pair 3.
    auto sized = [&](int posPair) {
        return QRect(m.xy(posPair, 0), m.xy(posPair, 1), m.xy(posPair + 1, 0), m.xy(posPair + 1, 1));
    };
    const Element clock{"clock", at(7, 33, 0, 89, 41)};
    const QRect about(m.xy(15, 1), m.xy(15, 0), 180, 110); // stored top first
    // One inner list per panel. Only elements of the same list are compared with each other, so
    // the clock can stand in two of them. The month number covers x offsets 0 to 54 and the year
    // starts at 55, so they touch without intersecting.
    return {
        {{"day list", sized(0)},
         {"entry box", sized(2)},
         {"memo box", sized(4)},
         {"month number", at(6, 0, 0, 55, 51)},
         {"year", at(6, 55, 0, 57, 17)},
         {"month up/down", at(6, 55, 21, 41, 20)},
         clock},
        {{"open ToDo list", sized(8)}, {"done ToDo list", sized(10)}},
        {{"alarm list", sized(12)}, clock},
        {{"sound combo", at(14, 0, 10, 97, 22)},
         {"skin combo", at(14, 0, 43, 97, 22)},
         {"check box", at(14, 0, 76, 13, 13)}},
        {{"About text and icon", about}},
    };
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests, so a test that changed a file here would change what later ones
    // see.
    StagedFolder m_folder;

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase keeps Qt Test from running any of the test functions, so
        // none of them meets a half-filled folder.
        QVERIFY(m_folder.isValid());
        QVERIFY2(m_folder.copyWholeStage(), "the staged program folder cannot be copied");
        QVERIFY(m_folder.copyFromStage(QStringLiteral("データファイル/Yomelo.ini")));
    }

    void skins_data()
    {
        QTest::addColumn<QString>("skin");
        const QStringList skins = listSkins(m_folder.skinRoot());
        // The rows come from the folder listing, so a further skin is tested without a change
        // here. The minimum catches a listing that comes back empty or short.
        QVERIFY2(skins.size() >= 2, "at least two skins are shipped");
        for (const QString &s : skins)
            QTest::newRow(qPrintable(s)) << s;
    }

    void skins()
    {
        QFETCH(QString, skin);
        const QString root = m_folder.skinRoot();
        const QString name = skinNameWithSeparator(skin);
        SkinModel m;
        QVERIFY(loadSkin(skinFolder(root, name) + QStringLiteral("set.ini"), m));

        // QImage gives a null image for a file that is absent or cannot be decoded, so isNull
        // covers both cases.
        auto picture = [&](const QString &file) { return QImage(skinFilePath(root, name, file)); };
        const QImage back = picture(m.backPicture);
        QVERIFY2(!back.isNull(), qPrintable(m.backPicture));
        // Counts through the enum, so each value from MinimisePicture to TrayIconPicture must name
        // a picture slot.
        for (int slot = MinimisePicture; slot <= TrayIconPicture; ++slot)
            QVERIFY2(!picture(m.skinS[slot]).isNull(), qPrintable(QStringLiteral("slot %1").arg(slot)));

        // the tray icon needs transparent corners, or it shows as a square
        const QImage tray = picture(m.skinS[TrayIconPicture]);
        QVERIFY(tray.hasAlphaChannel());
        // Samples the top left corner only, and asks for full transparency there, not just a faint
        // pixel.
        QCOMPARE(qAlpha(tray.pixel(0, 0)), 0);
        QVERIFY(!QIcon(skinFilePath(root, name, m.skinS[TrayIconPicture])).isNull());

        QVERIFY(skinColour(m.skinS[TextColour]).has_value());
        QVERIFY(skinColour(m.skinS[BackgroundColour]).has_value());
        QVERIFY(!m.skinS[Author].isEmpty());

        // Buttons: inside the picture, clear of each other, and each selected
        // picture exactly over its normal one.
        const QRect inside = back.rect();
        QList<Element> buttons;
        // The position comes from the skin's settings but the size from the picture file, so a
        // picture of another size moves the button's edges.
        auto button = [&](int pair, int slot) {
            return QRect(QPoint(m.xy(pair, 0), m.xy(pair, 1)), picture(m.skinS[slot]).size());
        };
        buttons.append({"minimise", button(16, MinimisePicture)});
        buttons.append({"close", button(17, ClosePicture)});
        // Indexes 0 and 1 rely on minimise and close having been appended first, in that order.
        QCOMPARE(button(16, MinimisePressedPicture), buttons[0].rect);
        QCOMPARE(button(17, ClosePressedPicture), buttons[1].rect);
        // Each panel button takes two position pairs and two picture slots, normal then selected.
        // For i = 2 these are pairs 22 and 23, and slots PanelPictureFirst + 4 and + 5.
        for (int i = 0; i < 5; ++i) {
            const QRect normal = button(18 + 2 * i, PanelPictureFirst + 2 * i);
            QCOMPARE(button(19 + 2 * i, PanelPictureFirst + 2 * i + 1), normal);
            buttons.append({"panel button", normal});
        }
        // Starting j after i compares each two buttons once and never a button with itself.
        // Buttons that merely touch edge to edge pass.
        for (int i = 0; i < buttons.size(); ++i) {
            QVERIFY2(inside.contains(buttons[i].rect), buttons[i].name);
            for (int j = i + 1; j < buttons.size(); ++j)
                QVERIFY2(!buttons[i].rect.intersects(buttons[j].rect), buttons[i].name);
        }

        // Every panel's elements: inside, clear of the buttons and of each other.
        for (const QList<Element> &panel : panels(m)) {
            for (int i = 0; i < panel.size(); ++i) {
                const Element &e = panel[i];
                QVERIFY2(inside.contains(e.rect), e.name);
                for (const Element &b : buttons)
                    QVERIFY2(!e.rect.intersects(b.rect), e.name);
                for (int j = i + 1; j < panel.size(); ++j)
                    QVERIFY2(
                        !e.rect.intersects(panel[j].rect),
                        qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(e.name), QLatin1String(panel[j].name))));
            }
        }
    }

    void alarmSounds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("beep") << QStringLiteral("ピッ.wav");
        QTest::newRow("piano") << QStringLiteral("ピアノ.wav");
        QTest::newRow("pa") << QStringLiteral("ぱ.wav");
    }

    // The bell restarts its sound every 500 ms: each must be a valid PCM file,
    // audible, and over before the next start.
    void alarmSounds()
    {
        QFETCH(QString, file);
        const QByteArray b = fileBytes(m_folder.dataFolder() + file);
        // The checks below read fixed offsets in a 44-byte header, and at least one byte of sound
        // must follow it.
        QVERIFY(b.size() > 44);
        QCOMPARE(b.left(4), QByteArray("RIFF"));
        // The RIFF length leaves out its own eight leading bytes, so a file of 1044 bytes must say
        // 1036.
        QCOMPARE(le32(b, 4), quint32(b.size() - 8));
        QCOMPARE(b.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(le16(b, 20), quint16(1));  // PCM
        QCOMPARE(le16(b, 34), quint16(16)); // bits
        const int channels = le16(b, 22);
        const quint32 rate = le32(b, 24);
        QCOMPARE(le32(b, 28), rate * 2 * channels);
        QCOMPARE(b.mid(36, 4), QByteArray("data"));
        const quint32 dataBytes = le32(b, 40);
        QCOMPARE(dataBytes, quint32(b.size() - 44));
        // A rate or channel count of zero gives infinity here, which the upper limit rejects. For
        // example, 8820 bytes at 22050 Hz mono last 0.2 seconds.
        const double seconds = double(dataBytes) / (rate * 2 * channels);
        QVERIFY2(seconds > 0.05 && seconds < 0.5, qPrintable(QString::number(seconds)));
        int peak = 0;
        // Takes the samples of all channels alike. As an int, the lowest sample, -32768, has the
        // absolute value 32768, so full scale in either direction fails the clipping check.
        for (int i = 44; i + 1 < b.size(); i += 2)
            peak = std::max(peak, std::abs(int(qint16(le16(b, i)))));
        QVERIFY2(peak > 8000, "audible");
        QVERIFY2(peak < 32767, "not clipped");
    }

    // Walks the track as a player does; a bad length or delta time shows up
    // as a track that overruns its chunk or never ends.
    void noticeTune()
    {
        const QByteArray b = fileBytes(m_folder.dataFolder() + QStringLiteral("osirase.mid"));
        QVERIFY(b.size() > 22);
        QCOMPARE(b.left(4), QByteArray("MThd"));
        QCOMPARE(be32(b, 4), quint32(6));
        QVERIFY(be16(b, 8) <= 1);
        QCOMPARE(be16(b, 10), quint16(1));
        const int division = be16(b, 12);
        // With the top bit set, the field would count by time code instead of ticks per quarter
        // note, and the duration sum below would not hold.
        QVERIFY(division > 0 && division < 0x8000);
        QCOMPARE(b.mid(14, 4), QByteArray("MTrk"));
        // The track's content starts after 14 bytes of file header and 8 of track header. A length
        // of 100 must therefore mean a file of 122 bytes, with nothing after the track.
        const int end = 22 + int(be32(b, 18));
        QCOMPARE(end, b.size());

        int pos = 22;
        quint8 status = 0;
        qint64 ticks = 0;
        // Until a tempo event says otherwise, MIDI plays a quarter note in 500000 microseconds.
        double micros = 0, tempo = 500000;
        int notesOn = 0;
        bool ended = false;
        while (pos < end && !ended) {
            quint32 delta = 0;
            // Each byte adds seven bits, and a set top bit means another follows: 0x81 0x48 gives
            // 1 * 128 + 72 = 200. Four bytes are the limit.
            for (int n = 0;; ++n) {
                QVERIFY(pos < end && n < 4);
                const quint8 c = quint8(b[pos++]);
                delta = (delta << 7) | (c & 0x7f);
                if (!(c & 0x80))
                    break;
            }
            ticks += delta;
            // Added before the event is read, since a tempo change applies only from its own
            // moment on. At division 480 and the starting tempo, 480 ticks add half a second.
            micros += delta * tempo / division;
            QVERIFY(pos < end);
            // A byte without the top bit is already data under the previous status, so it is left
            // unread and the old status stays in force.
            if (quint8(b[pos]) & 0x80)
                status = quint8(b[pos++]);
            if (status == 0xff) {
                const quint8 type = quint8(b[pos++]);
                const int len = quint8(b[pos++]);
                // The tempo is three bytes, highest first: 07 A1 20 is 500000. Reading it leaves
                // pos alone, because the length skips the data below.
                if (type == 0x51)
                    tempo = (quint8(b[pos]) << 16) | (quint8(b[pos + 1]) << 8) | quint8(b[pos + 2]);
                ended = type == 0x2f;
                pos += len;
            } else {
                const int kind = status & 0xf0;
                // A note-on with velocity 0 is a note-off by convention and does not count.
                if (kind == 0x90 && quint8(b[pos + 1]) > 0)
                    ++notesOn;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. A wrong step would read data as events from there on.
                pos += (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
            }
        }
        QVERIFY2(ended, "end of track");
        QCOMPARE(pos, end);
        QVERIFY(notesOn >= 8);
        QVERIFY2(micros >= 3e6 && micros <= 6e6, qPrintable(QString::number(micros / 1e6)));
    }

    // A first start is already skinned and has a sound.
    void firstStartSettings()
    {
        const auto lines = readLines(m_folder.dataFolder() + QStringLiteral("Yomelo.ini"));
        QVERIFY(lines.has_value());
        // Guards the two at() calls below, since a failed check returns from the test.
        QCOMPARE(lines->size(), 5);
        QVERIFY(QFile::exists(m_folder.dataFolder() + lines->at(0)));
        // The skin is stored with a closing backslash, which skinFolderName must turn into the
        // plain name that listSkins gives.
        QVERIFY(lines->at(1).endsWith(QLatin1Char('\\')));
        QVERIFY(listSkins(m_folder.skinRoot()).contains(skinFolderName(lines->at(1))));
    }
};

// QIcon belongs to the GUI module, so the guiless main would not do here.
QTEST_MAIN(TestAssets)
#include "test_assets.moc"
