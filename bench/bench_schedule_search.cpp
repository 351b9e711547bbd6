// Searching 20 years of a schedule book (an entry and a memo every day: 7,300
// memo files, 240 month files): the first search, which reads the folder, and
// the next keystroke, which searches what was read, beside reading the same
// files' bytes raw (the baseline).
#include "scheduler/schedule/booksearch.h"
#include "scheduler/schedule/dayrows.h"
#include "shared/datafolder.h"
#include "shared/textfile.h"
#include "tests/support/stagedfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace kirimo;

namespace {

struct Years {
    test::StagedFolder dir;
    Years()
    {
        for (QDate month(2006, 1, 1); month.year() < 2026; month = month.addMonths(1)) {
            QStringList rows = monthLines(std::nullopt, month.month());
            for (int d = 1; d <= month.daysInMonth(); ++d) {
                rows[d - 1] = editedRow(d, QStringLiteral("会議 %1 と打合せ").arg(d));
                writeLines(dir.dataFolder() + memoFileName(month.year(), month.month(), d),
                           {QStringLiteral("朝 %1 の予定を確認した").arg(month.toString(Qt::ISODate)),
                            QStringLiteral("午後は資料作り、夕方に電話 Meeting notes"), QStringLiteral("明日の準備")});
            }
            writeLines(dir.dataFolder() + monthFileName(month.year(), month.month()), rows);
        }
    }
};

Years &years()
{
    static Years y;
    return y;
}

void BM_ReadAllFilesRaw_Baseline(benchmark::State &state)
{
    const QString folder = years().dir.dataFolder();
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
            QFile f(folder + name);
            if (f.open(QIODevice::ReadOnly))
                total += f.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_FirstSearch(benchmark::State &state)
{
    const QString folder = years().dir.dataFolder();
    for (auto _ : state) {
        BookSearch search;
        search.load(folder);
        benchmark::DoNotOptimize(search.search(QStringLiteral("meeting")));
    }
}

void BM_NextKeystroke(benchmark::State &state)
{
    BookSearch search;
    search.load(years().dir.dataFolder());
    bool longer = false;
    for (auto _ : state) {
        // Typing one more character, then taking it back: the common and the
        // rare text (every day matches "会議", one day "2016-02").
        benchmark::DoNotOptimize(search.search(longer ? QStringLiteral("2016-02") : QStringLiteral("会議")));
        longer = !longer;
    }
}

} // namespace

BENCHMARK(BM_ReadAllFilesRaw_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
