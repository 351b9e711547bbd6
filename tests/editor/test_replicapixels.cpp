// The replica as Kirimo's window, pixel for pixel: for every page, Kirimo
// started on the set.ini the editor wrote and showing the matching panel,
// with the live content of its lists, boxes and combos put to what the
// replica shows, must look exactly like the replica's corner of that size.

#include "scheduler/common/hintlist.h"
#include "scheduler/shell/mainwindow.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"
#include "skin-editor/preview.h"
#include "tests/editor/editorfixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using namespace kirimo;
using namespace kirimo::test;

namespace {

struct Case {
    const char *name;
    QString stagedSkin; // a skin of the staged program folder, or empty
    std::function<void(SkinModel &)> edit;
    // Pictures written for the fixture skin (normal, selected), when not staged.
    QSize normal;
    QSize selected;
};

// Kirimo's lists, boxes and combos hold the user's data; the replica's stand
// empty. They are emptied (the combos showing the replica's text) so that
// only the skin's work is compared.
void quietLiveContent(Formsukejyuru &kirimo, const Preview &replica)
{
    for (auto *list : kirimo.findChildren<QListWidget *>())
        list->clear();
    // An empty row keeps the hint of an empty list out of the picture.
    for (auto *list : kirimo.findChildren<HintList *>())
        list->setModel(new QStringListModel({QString()}, list));
    for (auto *edit : kirimo.findChildren<QPlainTextEdit *>())
        edit->clear();
    for (auto *edit : kirimo.findChildren<QTextEdit *>())
        edit->clear();
    for (const char *name : {kComoto, kComskin}) {
        auto *own = kirimo.findChild<QComboBox *>(QLatin1String(name));
        auto *copy = replica.findChild<QComboBox *>(QLatin1String(name));
        if (!own || !copy)
            continue;
        own->clear();
        if (copy->count() > 0)
            own->addItem(copy->currentText());
        own->setCurrentIndex(copy->currentIndex() < 0 ? -1 : 0);
    }
    // The editor's settings captions and check box name their own texts (as
    // Tailora always has); the skin places them alike.
    auto *caption = kirimo.findChild<CrLabel *>(QLatin1String(kLabcon));
    if (auto *copy = replica.findChild<CrLabel *>(QLatin1String(kLabcon)); caption && copy)
        caption->setCrText(copy->crText());
    auto *check = kirimo.findChild<QCheckBox *>(QLatin1String(kCheck[0]));
    if (auto *copy = replica.findChild<QCheckBox *>(QStringLiteral("Checktemae")); check && copy) {
        check->setText(copy->text());
        check->setFixedSize(copy->size());
    }
    if (QWidget *focus = kirimo.focusWidget())
        focus->clearFocus();
}

void writeSizedPictures(const QString &dir, const SkinModel &m, QSize normal, QSize selected)
{
    for (int slot = 0; slot < NoticePicture; ++slot) {
        const QString &pic = m.skinS[std::size_t(slot)];
        if (pic.isEmpty())
            continue;
        const bool isSelected = slot >= PanelPictureFirst && (slot - PanelPictureFirst) % 2 == 1;
        writePicture(dir + pic,
                     slot < PanelPictureFirst ? QSize(16, 14)
                     : isSelected             ? selected
                                              : normal,
                     QColor::fromHsv(25 * slot, 220, 120 + 8 * slot));
    }
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestReplicaPixels : public QObject
{
    Q_OBJECT
    FakeClock clock{editorTestTime()};

private slots:
    // Both programs set this font for everything at start; controls that
    // take the application's font show it only then.
    void initTestCase() { QApplication::setFont(kirimo::pGothic(9)); }

    void replicaLooksAsKirimo_data()
    {
        QTest::addColumn<Case>("c");
        auto none = [](SkinModel &) {};
        // clang-format off
        const Case cases[] = {
            {"Standard", QStringLiteral("Standard"), none, {}, {}},
            {"Night", QStringLiteral("Night"), none, {}, {}},
            // The ToDo button's selected picture moved where other pages
            // would show it if the replica did not hide it.
            {"Night, ToDo selected moved", QStringLiteral("Night"), [](SkinModel &m) { m.skinXY[43] = 60; }, {}, {}},
            // The clock over the alarm list.
            {"Night, clock at x 0", QStringLiteral("Night"), [](SkinModel &m) { m.skinXY[14] = 0; }, {}, {}},
            // Selected pictures taller than the normal ones under them.
            {"taller selected pictures", QString(), [](SkinModel &m) {
                 for (int p = 0; p < 5; ++p) {
                     m.skinXY[36 + 4 * p] = qint16(10 + 85 * p);
                     m.skinXY[37 + 4 * p] = 150;
                     m.skinXY[38 + 4 * p] = qint16(10 + 85 * p);
                     m.skinXY[39 + 4 * p] = 150;
                 }
             }, QSize(80, 20), QSize(50, 30)},
            // A new skin: no button pictures, so Kirimo's plain buttons.
            {"no button pictures", QString(), [](SkinModel &m) {
                 for (int slot = 0; slot < NoticePicture; ++slot)
                     m.skinS[std::size_t(slot)].clear();
             }, {}, {}},
        };
        // clang-format on
        for (const Case &c : cases)
            QTest::newRow(c.name) << c;
    }

    void replicaLooksAsKirimo()
    {
        QFETCH(Case, c);
        EditorFixture f;
        const QString skin = c.stagedSkin.isEmpty() ? QStringLiteral("型") : c.stagedSkin;
        if (c.stagedSkin.isEmpty()) {
            SkinModel m = fullModel();
            c.edit(m);
            m = writePackage(f.folder, skin, m);
            if (c.normal.isValid())
                writeSizedPictures(f.folder.skinRoot() + skin + QLatin1Char('/'), m, c.normal, c.selected);
        } else {
            QVERIFY(f.folder.copyFromStage(QStringLiteral("skin/") + skin));
        }
        Formmein &w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.openSkin(skin));
        if (!c.stagedSkin.isEmpty()) {
            c.edit(w.model().skin());
            QVERIFY(w.saveSkin());
            w.showPackage();
        }
        const SkinModel written = w.model().skin();

        writeLines(f.folder.dataFolder() + QStringLiteral("Yomelo.ini"),
                   {QStringLiteral("ピッ.wav"), skin + QLatin1Char('\\'), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0")});
        Formsukejyuru kirimo(false);
        kirimo.startUp(f.folder.path());
        QCOMPARE(kirimo.context().skin, written);
        QVERIFY(QTest::qWaitForWindowExposed(&kirimo));
        const QSize size = kirimo.size();
        QCOMPARE(w.preview()->windowSize(), size);

        for (int page = 1; page <= 6; ++page) {
            kirimo.switchPanel(Formsukejyuru::Panel(page <= 5 ? page - 1 : 0));
            clickTab(w.pageTabs(), page - 1);
            quietLiveContent(kirimo, *w.preview());
            // Page 6 edits the skin as a whole: Kirimo's window on its
            // first panel, without that panel's controls.
            for (const QString &name : Formsukejyuru::panelControls(Formsukejyuru::Schedule)) {
                if (QWidget *c = kirimo.findChild<QWidget *>(name); c && page == 6)
                    c->hide();
            }
            QWidget *overlay = w.preview()->findChild<QWidget *>(QStringLiteral("ReplicaOverlay"));
            if (overlay)
                overlay->hide();
            const QImage own = kirimo.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage copy =
                w.preview()->grab(QRect(QPoint(0, 0), size)).toImage().convertToFormat(QImage::Format_RGB32);
            int differing = 0;
            QPoint first(-1, -1);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (own.pixel(x, y) != copy.pixel(x, y)) {
                        if (!differing)
                            first = QPoint(x, y);
                        ++differing;
                    }
                }
            }
            if (differing && qEnvironmentVariableIsSet("KIRIMO_KEEP_PIXELS")) {
                own.save(QStringLiteral("%1/kirimo-%2.png").arg(qEnvironmentVariable("KIRIMO_KEEP_PIXELS")).arg(page));
                copy.save(
                    QStringLiteral("%1/replica-%2.png").arg(qEnvironmentVariable("KIRIMO_KEEP_PIXELS")).arg(page));
            }
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("page %1: %2 pixels differ, the first at (%3, %4)")
                                                    .arg(page)
                                                    .arg(differing)
                                                    .arg(first.x())
                                                    .arg(first.y())));
        }
    }
};

QTEST_MAIN(TestReplicaPixels)
#include "test_replicapixels.moc"
