// ToDo lists of 100,000 items: loading both files into the lists (and
// while the panel is hidden, as at start-up), and
// completing one item (both files rewritten). The baselines read or write the
// same bytes without decoding, encoding or widgets.

#include "scheduler/common/appcontext.h"
#include "scheduler/todo/todopanel.h"
#include "shared/textfile.h"
#include "tests/support/stagedfolder.h"

#include "bench/qtbenchmarkmain.h"
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QWidget>

#include <memory>

using kirimo::test::StagedFolder;

namespace {

constexpr int kItems = 100000;

QByteArray itemsFile(const QString &prefix)
{
    QStringList lines;
    lines.reserve(kItems);
    for (int i = 0; i < kItems; ++i)
        lines << prefix + QStringLiteral("牛乳を買う　item %1").arg(i);
    return kirimo::encodeLines(lines);
}

struct Data {
    StagedFolder folder;
    kirimo::AppContext ctx;
    QByteArray open = itemsFile(QString());
    QByteArray done = itemsFile(QStringLiteral("05/03 09:05 "));
    Data()
    {
        ctx.dataFolder = folder.dataFolder();
        restore();
    }
    void restore()
    {
        folder.writeData(QStringLiteral("ToDo.dat"), open);
        folder.writeData(QStringLiteral("ToDo2.dat"), done);
    }
};

Data &data()
{
    static Data d;
    return d;
}

void BM_LoadBaseline_ReadBytes(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        QFile a(d.ctx.dataFile(QStringLiteral("ToDo.dat")));
        QFile b(d.ctx.dataFile(QStringLiteral("ToDo2.dat")));
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(a.readAll().size() + b.readAll().size());
    }
}

// Both lists on a shown window, as on the ToDo panel.
struct ShownPanel {
    QWidget window;
    kirimo::TodoPanel panel;
    explicit ShownPanel(Data &d)
        : panel(&window, d.ctx)
    {
        panel.openList()->setGeometry(0, 0, 200, 300);
        panel.doneList()->setGeometry(210, 0, 200, 300);
        panel.openList()->show();
        panel.doneList()->show();
        window.show();
    }
};

// 100,000 open and 100,000 done items, the lists already shown.
void BM_LoadLists(benchmark::State &state)
{
    Data &d = data();
    ShownPanel shown(d);
    kirimo::TodoPanel &panel = shown.panel;
    // The first paint of Japanese text loads the fallback fonts (up to a
    // second); the main window pays that for its own labels anyway.
    panel.load();
    QApplication::processEvents();
    for (auto _ : state) {
        panel.load();
        QApplication::processEvents(); // the lists lay out their rows
        benchmark::DoNotOptimize(panel.openList()->model()->rowCount());
    }
    state.counters["rows"] = panel.openList()->model()->rowCount() + panel.doneList()->model()->rowCount();
}

// The same files while the ToDo panel is hidden, as at start-up.
void BM_LoadHiddenLists(benchmark::State &state)
{
    Data &d = data();
    QWidget window;
    kirimo::TodoPanel panel(&window, d.ctx);
    window.show();
    panel.load();
    QApplication::processEvents();
    for (auto _ : state) {
        panel.load();
        QApplication::processEvents();
        benchmark::DoNotOptimize(panel.lists().openItems().size());
    }
}

void BM_CompleteBaseline_WriteBytes(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        kirimo::writeBytes(d.ctx.dataFile(QStringLiteral("ToDo2.dat")), d.done);
        kirimo::writeBytes(d.ctx.dataFile(QStringLiteral("ToDo.dat")), d.open);
    }
    d.restore();
}

// Completing the middle item of 100,000 open items beside 100,000 done items.
void BM_CompleteOne(benchmark::State &state)
{
    Data &d = data();
    ShownPanel shown(d);
    kirimo::TodoPanel &panel = shown.panel;
    panel.load();
    QApplication::processEvents();
    for (auto _ : state) {
        QListView *open = panel.openList();
        open->setCurrentIndex(open->model()->index(open->model()->rowCount() / 2, 0));
        panel.completeSelected();
        QApplication::processEvents();
    }
    d.restore();
}

// The same without widgets: what the files cost.
void BM_CompleteOne_ListsOnly(benchmark::State &state)
{
    Data &d = data();
    kirimo::TodoLists lists(d.ctx.dataFile(QStringLiteral("ToDo.dat")), d.ctx.dataFile(QStringLiteral("ToDo2.dat")));
    lists.load();
    for (auto _ : state)
        (void)lists.complete(int(lists.openItems().size() / 2));
    d.restore();
}

} // namespace

BENCHMARK(BM_LoadBaseline_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHiddenLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteBaseline_WriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteOne_ListsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteOne)->Unit(benchmark::kMillisecond);

KIRIMO_QT_BENCHMARK_MAIN()
