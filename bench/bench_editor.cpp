// Tailora: one keystroke in a number field (the model, the replica control
// moved, set.ini replaced atomically) and opening a package with all its
// pictures. The baselines do only the unavoidable part of each: the atomic
// write of the same set.ini bytes, and decoding the same picture files.

#include "skin-editor/formmein.h"
#include "skin-editor/numberfield.h"
#include "tests/support/stagedfolder.h"

#include "bench/qtbenchmarkmain.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

using kirimo::test::StagedFolder;

namespace {

// The shipped Standard skin: a background and every picture slot named.
struct Data {
    StagedFolder folder;
    QString skin = QStringLiteral("Standard");
    Data() { folder.copyFromStage(QStringLiteral("skin/") + skin); }
    QString packageFolder() const { return folder.skinRoot() + skin + QLatin1Char('/'); }
};

Data &data()
{
    static Data d;
    return d;
}

QStringList pictureFiles(const Data &d)
{
    kirimo::SkinModel m;
    kirimo::loadSkin(d.packageFolder() + QStringLiteral("set.ini"), m);
    QStringList files{m.backPicture};
    for (int slot = 0; slot <= kirimo::TrayIconPicture; ++slot) {
        if (!m.skinS[std::size_t(slot)].isEmpty() && slot != kirimo::NoticePicture)
            files << m.skinS[std::size_t(slot)];
    }
    return files;
}

void BM_KeystrokeBaseline_WriteSetIni(benchmark::State &state)
{
    Data &d = data();
    kirimo::SkinModel m;
    kirimo::loadSkin(d.packageFolder() + QStringLiteral("set.ini"), m);
    const QByteArray bytes = kirimo::skinFileBytes(m);
    for (auto _ : state)
        kirimo::writeBytes(d.packageFolder() + QStringLiteral("set.ini"), bytes);
}

// Backspace and a digit in turn in 日にち's 位置Ｘ: every key an edit.
void BM_Keystroke(benchmark::State &state)
{
    Data &d = data();
    kirimo::Formmein w(d.folder.path());
    w.show();
    w.openSkin(d.skin);
    w.pageTabs()->setCurrentIndex(0);
    w.elementTabs()->setCurrentIndex(1);
    auto *field = w.findChild<kirimo::NumberField *>(QStringLiteral("TextXY(0)"));
    field->setFocus();
    field->setText(QStringLiteral("18"));
    field->setCursorPosition(2);
    QApplication::processEvents();
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QKeyEvent eight(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
    bool erase = true;
    for (auto _ : state) {
        QApplication::sendEvent(field, erase ? &back : &eight);
        erase = !erase;
    }
    state.counters["slot 0"] = w.model().skin().skinXY[0];
}

void BM_OpenBaseline_DecodePictures(benchmark::State &state)
{
    Data &d = data();
    const QStringList files = pictureFiles(d);
    for (auto _ : state) {
        for (const QString &f : files)
            benchmark::DoNotOptimize(kirimo::readPicture(d.packageFolder() + f).width());
    }
    state.counters["pictures"] = double(files.size());
}

// Formdir's Open: set.ini, every replica picture, the page and side panel.
void BM_OpenPackage(benchmark::State &state)
{
    Data &d = data();
    kirimo::Formmein w(d.folder.path());
    w.show();
    w.openSkin(d.skin);
    QApplication::processEvents();
    for (auto _ : state) {
        w.openSkin(d.skin);
        QApplication::processEvents(); // the replica repaints
    }
    state.counters["pictures"] = double(pictureFiles(d).size());
}

} // namespace

BENCHMARK(BM_KeystrokeBaseline_WriteSetIni)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenBaseline_DecodePictures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

KIRIMO_QT_BENCHMARK_MAIN()
