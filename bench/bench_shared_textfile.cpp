// Reading and writing back 100,000 lines (about 5 MB) of Japanese text with the
// text-file module, beside a plain byte pass over the same file.

#include "shared/textfile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The temporary folder is deleted with the fixture. Both paths are kept as std::string for the
// plain streams; BM_TextFileModule turns them back into QString.
struct Fixture {
    QTemporaryDir dir;
    std::string path;
    std::string outPath;
    Fixture()
    {
        QStringList lines;
        lines.reserve(100000);
        const QString sample = QStringLiteral("明日の会議の資料を準備する　ＡＢＣ 12:30 カタカナ ①Ⅱ～");
        for (int i = 0; i < 100000; ++i)
            lines.append(QString::number(i) + QLatin1Char(' ') + sample);
        const QString p = dir.filePath(QStringLiteral("big.dat"));
        kirimo::writeLines(p, lines);
        path = p.toStdString();
        outPath = dir.filePath(QStringLiteral("out.dat")).toStdString();
    }
};

// Built on the first call and shared from then on. The benchmarks call it ahead of their loops, so
// writing the big file is not timed.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Splits at line feeds only. In binary mode a carriage return would stay in the line and be
// written back, so the bytes pass through unchanged.
void BM_PlainBytes(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        std::vector<std::string> lines;
        lines.reserve(100000);
        {
            // The inner block closes the input before the output is opened.
            std::ifstream in(f.path, std::ios::binary);
            std::string line;
            while (std::getline(in, line))
                lines.push_back(line);
        }
        std::ofstream out(f.outPath, std::ios::binary | std::ios::trunc);
        for (const std::string &l : lines) {
            out << l << '\n';
        }
        out.flush();
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_PlainBytes)->Unit(benchmark::kMillisecond);

void BM_TextFileModule(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString in = QString::fromStdString(f.path);
    const QString out = QString::fromStdString(f.outPath);
    kirimo::decodeCp932(QByteArray("\x82\xa0")); // conversion tables built outside the timing
    for (auto _ : state) {
        const auto lines = kirimo::readLines(in);
        // The result is dereferenced without a check, so the fixture's file must be there and
        // readable. Output goes to a second file, which leaves the input the same for every
        // iteration.
        kirimo::writeLines(out, *lines);
        benchmark::DoNotOptimize(lines->constData());
    }
}
BENCHMARK(BM_TextFileModule)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
