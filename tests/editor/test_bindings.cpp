// One layout, two programs: every field of every page and element tab writes
// its slot, and the replica control it moves stands exactly where Kirimo's
// own skin application puts Kirimo's control when Kirimo reads the set.ini
// the editor has just written.

#include "scheduler/shell/mainwindow.h"
#include "shared/skinlayout.h"
#include "skin-editor/numberfield.h"
#include "tests/editor/editorfixture.h"

#include <QTabBar>
#include <QtTest>

using namespace kirimo;
using namespace kirimo::test;

namespace {

struct Binding {
    int page;
    int tab;
    int field;
    int slot;
    // Replica control and Kirimo's control of the same element.
    QList<std::pair<QString, QString>> controls;
};

QList<Binding> bindings()
{
    QList<Binding> rows;
    // Button arrangement: the page's panel button, normal then selected.
    for (int p = 1; p <= 5; ++p) {
        const QString button = QLatin1String(kPanelButtons[p - 1]);
        const std::pair normal{QStringLiteral("Pic(%1)").arg(2 * p - 2), button + QStringLiteral("(0)")};
        const std::pair selected{QStringLiteral("Pic(%1)").arg(2 * p - 1), button + QStringLiteral("(1)")};
        rows << Binding{p, 1, 0, 4 * p + 32, {normal}} << Binding{p, 1, 1, 4 * p + 33, {normal}}
             << Binding{p, 1, 4, 4 * p + 34, {selected}} << Binding{p, 1, 5, 4 * p + 35, {selected}};
    }
    auto same = [](QStringList names) {
        QList<std::pair<QString, QString>> l;
        for (const QString &n : names)
            l << std::pair{n, n};
        return l;
    };
    const QStringList pageOne[3] = {{"Listhiniti"}, {"Textsukejyuru"}, {"Textmemo"}};
    for (int i = 0; i < 12; ++i)
        rows << Binding{1, 2, i, i, same(pageOne[i / 4])};
    const auto month = same({"Labeltuki", "Labelnen", "UpDowntuki"});
    const QList<std::pair<QString, QString>> clock{{QStringLiteral("Labtokei"), QStringLiteral("taima")}};
    rows << Binding{1, 2, 15, 12, month} << Binding{1, 2, 14, 13, month} << Binding{1, 2, 13, 14, clock}
         << Binding{1, 2, 12, 15, clock};
    for (int i = 0; i < 8; ++i)
        rows << Binding{2, 2, i, 16 + i, same({i < 4 ? "ListToDomi" : "ListToDosumi"})};
    for (int i = 0; i < 4; ++i)
        rows << Binding{3, 2, i, 24 + i, same({"ListAla"})};
    auto settings = same({"Labcon", "Comoto", "Comskin"});
    settings << std::pair{QStringLiteral("Checktemae"), QStringLiteral("Check(0)")};
    rows << Binding{4, 2, 0, 28, settings} << Binding{4, 2, 1, 29, settings};
    // The About pair is stored top first: "位置Ｘ" is slot 31.
    rows << Binding{5, 2, 0, 31, same({"LabAbo", "Picabo"})} << Binding{5, 2, 1, 30, same({"LabAbo", "Picabo"})};
    const QList<std::pair<QString, QString>> minimise{{QStringLiteral("Pic(10)"), QStringLiteral("Picsyou")},
                                                      {QStringLiteral("Pic(11)"), QStringLiteral("Picsyou")}};
    const QList<std::pair<QString, QString>> close{{QStringLiteral("Pic(12)"), QStringLiteral("Picdai")},
                                                   {QStringLiteral("Pic(13)"), QStringLiteral("Picdai")}};
    rows << Binding{6, 2, 0, 32, minimise} << Binding{6, 2, 1, 33, minimise} << Binding{6, 2, 4, 34, close}
         << Binding{6, 2, 5, 35, close};
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Binding)

class TestBindings : public QObject
{
    Q_OBJECT
    FakeClock clock{editorTestTime()};

private slots:

    void fieldMovesWhatKirimoMoves_data()
    {
        QTest::addColumn<Binding>("b");
        for (const Binding &b : bindings())
            QTest::addRow("page %d tab %d field %d", b.page, b.tab, b.field) << b;
    }
    void fieldMovesWhatKirimoMoves()
    {
        QFETCH(Binding, b);
        EditorFixture f;
        SkinModel original = fullModel();
        original.backPicture = QStringLiteral("back.bmp");
        QVERIFY(f.startOn(QStringLiteral("型"), original));
        Formmein &w = *f.window;
        choose(w, b.page, b.tab);
        QCOMPARE(w.page(), b.page);
        QCOMPARE(w.elementTab(), b.tab);

        auto *field = f.find<NumberField>(QStringLiteral("TextXY(%1)").arg(b.field));
        QVERIFY(field->isVisible());
        QCOMPARE(field->text(), QString::number(original.skinXY[b.slot]));
        const int value = 200 + b.slot;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));

        // That slot and no other.
        SkinModel expected = original;
        expected.skinXY[b.slot] = qint16(value);
        QCOMPARE(w.model().skin(), expected);
        QCOMPARE(fileBytes(f.setIni(QStringLiteral("型"))), skinFileBytes(expected));

        // Kirimo started on the file the editor wrote.
        writeLines(f.folder.dataFolder() + QStringLiteral("Yomelo.ini"),
                   {QStringLiteral("ピッ.wav"), QStringLiteral("型\\"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0")});
        Formsukejyuru kirimo(false);
        kirimo.startUp(f.folder.path());
        QCOMPARE(kirimo.context().skin, expected);
        // Compared as they are seen: Kirimo showing the page's panel.
        if (b.page <= 5)
            kirimo.switchPanel(Formsukejyuru::Panel(b.page - 1));
        for (const auto &[replicaName, kirimoName] : b.controls) {
            QWidget *replica = f.find(replicaName);
            QWidget *own = kirimo.findChild<QWidget *>(kirimoName, Qt::FindDirectChildrenOnly);
            QVERIFY2(replica && own, qPrintable(replicaName));
            // Kirimo's settings captions have a fixed size of their own; each
            // program's check box is as wide as its own label.
            if (kirimoName == QLatin1String(kLabcon) || kirimoName == QLatin1String(kCheck[0]))
                QCOMPARE(replica->pos(), own->pos());
            else
                QCOMPARE(replica->geometry(), own->geometry());
        }
    }
};

QTEST_MAIN(TestBindings)
#include "test_bindings.moc"
