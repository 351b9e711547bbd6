// A skin package shared as a .zip file: export and import of the Standard
// skin. The baseline copies the same files from one folder to another.

#include "skin-editor/package/skinarchive.h"
#include "tests/support/stagedfolder.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using kirimo::test::StagedFolder;

namespace {

struct Data {
    StagedFolder folder;
    Data() { folder.copyFromStage(QStringLiteral("skin/Standard")); }
    QString zip() const { return folder.path() + QStringLiteral("/Standard.zip"); }
};

// One staged copy of the skin serves all three benchmarks, so none of them may change the Standard
// folder.
Data &data()
{
    static Data d;
    return d;
}

void BM_ArchiveBaseline_CopyFiles(benchmark::State &state)
{
    Data &d = data();
    const QString from = d.folder.skinRoot() + QStringLiteral("Standard/");
    const QString to = d.folder.path() + QStringLiteral("/copy/");
    for (auto _ : state) {
        // QFile::copy refuses to overwrite, so without this every iteration after the first would
        // copy nothing. Unlike the clearing in BM_Import, this one is part of the measured time.
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QString &name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + name, to + name);
    }
}

void BM_Export(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state)
        benchmark::DoNotOptimize(kirimo::exportSkinArchive(d.folder.skinRoot(), QStringLiteral("Standard"), d.zip()));
}

void BM_Import(benchmark::State &state)
{
    Data &d = data();
    // Makes its own archive, so the import also works when a filter leaves BM_Export out.
    kirimo::exportSkinArchive(d.folder.skinRoot(), QStringLiteral("Standard"), d.zip());
    const QString target = d.folder.skinRoot() + QStringLiteral("Imported");
    bool ok = true;
    for (auto _ : state) {
        // The folder left by the previous import is removed off the clock, so each import starts
        // without an Imported package.
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
        // After one failure the && skips all further imports and later iterations time almost
        // nothing; an "imported" counter of 0 marks such a run.
        ok = ok && kirimo::importSkinArchive(d.zip(), d.folder.skinRoot(), QStringLiteral("Imported")).ok;
    }
    state.counters["imported"] = ok;
}

} // namespace

BENCHMARK(BM_ArchiveBaseline_CopyFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
