// Month switch of the schedule book with a data folder full of day memo
// files, beside the same switch in an empty data folder (the baseline) and a
// bare write and read of one month file.
#include "scheduler/common/appcontext.h"
#include "scheduler/schedule/dayrows.h"
#include "scheduler/schedule/schedulebook.h"
#include "shared/textfile.h"
#include "shared/ui/updowncontrol.h"
#include "tests/support/fakeclock.h"
#include "tests/support/stagedfolder.h"

#include "bench/qtbenchmarkmain.h"
#include <QApplication>
#include <QDate>
#include <QToolButton>
#include <memory>

using namespace kirimo;

namespace {

// Members are destroyed in reverse order, so book, declared last, goes before the window and ctx
// it was built with. The clock stands at noon on 23 May 2010, a month well inside the range that
// 10,000 memo files cover.
struct Setup {
    test::FakeClock clock{QDateTime(QDate(2010, 5, 23), QTime(12, 0))};
    test::StagedFolder dir;
    AppContext ctx;
    QWidget window;
    std::unique_ptr<ScheduleBook> book;

    explicit Setup(int memoFiles)
    {
        // Memo files for consecutive days from 1 Jan 2000 on, with month files.
        QDate d(2000, 1, 1);
        // With memoFiles 10000 the last day written is 18 May 2027, which also leaves 329 month
        // files; with 0 the loop writes nothing and the folder stays as staged.
        for (int i = 0; i < memoFiles; ++i, d = d.addDays(1)) {
            writeLines(dir.dataFolder() + memoFileName(d.year(), d.month(), d.day()),
                       {QStringLiteral("memo of %1").arg(i), QStringLiteral("second line")});
            // One month file per month: the run starts on a 1st, so each month it reaches passes
            // here exactly once.
            if (d.day() == 1)
                writeLines(dir.dataFolder() + monthFileName(d.year(), d.month()), monthLines(std::nullopt, d.month()));
        }
        // Set before the book is built, which is told the folder only through ctx.
        ctx.dataFolder = dir.dataFolder();
        book = std::make_unique<ScheduleBook>(&window, ctx);
        book->showCurrentMonth();
        book->loadMonth();
        book->selectToday();
    }
};

void switchBackAndForth(benchmark::State &state, Setup &s)
{
    auto *updown = s.window.findChild<UpDownControl *>(QStringLiteral("UpDowntuki"));
    bool up = true;
    // Up and down alternate, so the book swings between two neighbouring months however many
    // iterations run, and never drifts out of the months that have files. click() emits its
    // signals before it returns, which keeps directly connected work inside the timing.
    for (auto _ : state) {
        (up ? updown->upButton() : updown->downButton())->click();
        up = !up;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MonthSwitch_10000MemoFiles(benchmark::State &state)
{
    // Static because the library may call this function several times to settle the iteration
    // count; the 10,000 files are then written once, ahead of the timed loop.
    static Setup s(10000);
    switchBackAndForth(state, s);
}

void BM_MonthSwitch_EmptyFolder_Baseline(benchmark::State &state)
{
    static Setup s(0);
    switchBackAndForth(state, s);
}

void BM_WriteAndReadOneMonthFile_Baseline(benchmark::State &state)
{
    // The first iteration creates the month file; later ones write over the same path.
    test::StagedFolder dir;
    const QString path = dir.dataFolder() + monthFileName(2010, 5);
    const QStringList lines = monthLines(std::nullopt, 5);
    for (auto _ : state) {
        writeLines(path, lines);
        benchmark::DoNotOptimize(readLines(path));
    }
}

} // namespace

BENCHMARK(BM_MonthSwitch_10000MemoFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthSwitch_EmptyFolder_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAndReadOneMonthFile_Baseline)->Unit(benchmark::kMillisecond);

KIRIMO_QT_BENCHMARK_MAIN()
