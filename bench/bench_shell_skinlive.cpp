// Kirimo following its skin: from a replaced set.ini to the window drawn anew
// with the skin's 16 pictures (the Standard skin). The baseline does only the
// unavoidable part: reading set.ini and decoding the same pictures.

#include "scheduler/shell/mainwindow.h"
#include "scheduler/shell/skinwatch.h"
#include "tests/support/fakeclock.h"
#include "tests/support/startedkirimo.h"

#include "bench/qtbenchmarkmain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace kirimo;
using kirimo::test::StartedKirimo;

namespace {

QString packageFolder(const StartedKirimo &k) { return k.folder.skinRoot() + QStringLiteral("Standard/"); }

void BM_LiveReloadBaseline_LoadAndDecode(benchmark::State &state)
{
    StartedKirimo k;
    k.folder.copyFromStage(QStringLiteral("skin/Standard"));
    const QString folder = packageFolder(k);
    int pictures = 0;
    for (auto _ : state) {
        SkinModel m;
        loadSkin(folder + QStringLiteral("set.ini"), m);
        QStringList names{m.backPicture};
        for (int slot = 0; slot <= TrayIconPicture; ++slot)
            names << m.skinS[std::size_t(slot)];
        pictures = 0;
        for (const QString &name : names) {
            if (!name.isEmpty() && !readPicture(folder + name).isNull())
                ++pictures;
        }
    }
    state.counters["pictures"] = pictures;
}

// set.ini replaced as Tailora replaces it, then events until the window has
// the new skin, and its frame drawn.
void BM_LiveReload(benchmark::State &state)
{
    test::FakeClock clock(QDateTime(QDate(2002, 2, 10), QTime(10, 15, 0)));
    StartedKirimo k;
    k.folder.copyFromStage(QStringLiteral("skin/Standard"));
    k.writeSettings(QStringLiteral("Standard"));
    Formsukejyuru &w = k.start();
    QApplication::processEvents();
    SkinModel m = w.context().skin;
    const QString setIni = packageFolder(k) + QStringLiteral("set.ini");
    qint16 x = m.skinXY[0];
    for (auto _ : state) {
        // Not timed: the watch tells at most once per interval.
        state.PauseTiming();
        QThread::msleep(SkinWatch::kIntervalMs + 5);
        QApplication::processEvents();
        state.ResumeTiming();
        m.skinXY[0] = x = qint16(x == 18 ? 19 : 18);
        saveSkin(setIni, m);
        QElapsedTimer limit;
        limit.start();
        while (w.context().skin.skinXY[0] != x && limit.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        w.repaint();
    }
    state.counters["applied"] = w.context().skin.skinXY[0] == x;
}

} // namespace

BENCHMARK(BM_LiveReloadBaseline_LoadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveReload)->Unit(benchmark::kMillisecond)->Iterations(40);

KIRIMO_QT_BENCHMARK_MAIN();
