// The replica's sample content: rows in the lists and boxes, a clock that
// runs, the bell and notice windows on the notice picture in the skin's
// colours; all of it drawn, none of it written.

#include "skin-editor/preview.h"
#include "tests/editor/editorfixture.h"

#include <QDirIterator>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {

// Every file under `folder` with its size and time, to see that nothing
// was written.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        files
            << QStringLiteral("%1 %2 %3").arg(fi.filePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

QImage region(QWidget *w) { return w->grab().toImage(); }

} // namespace

class TestSampleContent : public QObject
{
    Q_OBJECT
    FakeClock clock{editorTestTime()};

private slots:
    void rowsClockAndWindows()
    {
        EditorFixture f;
        SkinModel m = fullModel();
        m.skinS[NoticePicture] = QStringLiteral("notice.bmp");
        m.skinS[TextColour] = QStringLiteral("255"); // red
        QVERIFY(f.startOn(QStringLiteral("A"), m));
        writePicture(f.folder.skinRoot() + QStringLiteral("A/notice.bmp"), QSize(180, 90), Qt::white);
        Formmein &w = *f.window;
        Preview *replica = w.preview();
        const QStringList before = filesUnder(f.folder.path());
        const SkinModel model = w.model().skin();
        choose(w, 1, 2);
        QWidget *days = replica->control(SkinElement::DayList);
        auto *clockLabel = qobject_cast<QLabel *>(replica->control(SkinElement::Clock));
        const QImage emptyDays = region(days);
        const QString startClock = clockLabel->text();

        auto *button = f.find<QToolButton>(QStringLiteral("ComSample"));
        QVERIFY(button && !button->isChecked());
        button->click();
        QVERIFY(w.sampleContent());
        QVERIFY(region(days) != emptyDays);
        // The clock runs from the clock the program uses.
        clock.advanceMs(65 * 1000);
        QTRY_VERIFY_WITH_TIMEOUT(clockLabel->text().contains(QStringLiteral("10:16:05")), 3000);

        // Today's notice and the bell on the notice picture, in the text colour.
        for (MessagePreview *msg : {replica->noticePreview(), replica->bellPreview()}) {
            QVERIFY(msg->isVisible());
            QCOMPARE(msg->size(), QSize(182, 92));
            QCOMPARE(msg->x(), replica->windowSize().width() + 16);
            const QImage shot = region(msg);
            bool red = false;
            for (int y = 0; y < shot.height() && !red; ++y)
                for (int x = 0; x < shot.width() && !red; ++x)
                    red = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 80;
            QVERIFY2(red, "the message is drawn in the skin's text colour");
        }
        QVERIFY(replica->noticePreview()->message().startsWith(QStringLiteral("★今日の予定★\r\r")));
        QVERIFY(replica->bellPreview()->message().startsWith(QStringLiteral("★毎日")));

        // Without a notice picture Kirimo shows a plain window; so does the replica.
        w.model().skin().skinS[NoticePicture].clear();
        w.saveSkin();
        QVERIFY(replica->noticePreview()->width() < 182 || replica->noticePreview()->height() != 92);

        // Off: the lists empty again and the clock back at the start-up time.
        button->click();
        QVERIFY(!w.sampleContent());
        QCOMPARE(region(days), emptyDays);
        QCOMPARE(clockLabel->text(), startClock);
        QVERIFY(!replica->noticePreview()->isVisible());

        // Only the one save above touched the package, and only set.ini.
        w.model().skin() = model;
        QVERIFY(w.saveSkin().ok);
        QStringList after = filesUnder(f.folder.path());
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            if (!after.at(i).contains(QStringLiteral("/set.ini ")))
                QCOMPARE(after.at(i), before.at(i));
        }
        SkinModel onDisk;
        QVERIFY(loadSkin(f.setIni(QStringLiteral("A")), onDisk));
        QCOMPARE(onDisk, model);
    }
};

QTEST_MAIN(TestSampleContent)
#include "test_samplecontent.moc"
