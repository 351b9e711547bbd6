// One clock tick over 10,000 alarm rows, beside a bare loop over the same
// rows; and the first show of the list of those rows.
// Compare BM_PanelTick / BM_ScheduleTickNewMinute with BM_BareLoop (target: a tick <= 1 ms).

#include "scheduler/alarms/alarmpanel.h"
#include "scheduler/alarms/alarmrow.h"
#include "scheduler/alarms/alarmschedule.h"
#include "scheduler/common/appcontext.h"
#include "shared/textfile.h"
#include "tests/support/fakeclock.h"

#include "bench/qtbenchmarkmain.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QWidget>

#include <memory>

using namespace kirimo;

namespace {

constexpr int kRows = 10000;

// Every kind and time, spread over the day; none is a Wednesday word, so a
// Wednesday tick scans every row and rings only the daily ones.
QStringList sampleRows(bool ringable)
{
    QStringList rows;
    rows.reserve(kRows);
    const QStringList kinds = ringable ? alarmKindWords() : QStringList{QStringLiteral("月曜"), QStringLiteral("金曜")};
    for (int i = 0; i < kRows; ++i) {
        const int minute = (i * 7919) % 1440;
        rows.append(buildAlarmRow(kinds[i % kinds.size()], padAlarmHour(QString::number(minute / 60)),
                                  padAlarmMinute(QString::number(minute % 60)), QStringLiteral("メモ%1").arg(i)));
    }
    return rows;
}

const QDateTime kWednesday(QDate(2001, 5, 23), QTime(0, 0, 30), QTimeZone::utc());

void BM_BareLoop(benchmark::State &state)
{
    const QStringList rows = sampleRows(false);
    for (auto _ : state) {
        int sum = 0;
        for (const QString &r : rows)
            sum += r.at(4).unicode();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareLoop);

// The per-tick text work of testing each row against the time as text.
void BM_TextCompareLoop(benchmark::State &state)
{
    const QStringList rows = sampleRows(false);
    QDateTime t = kWednesday;
    for (auto _ : state) {
        const QString now = t.time().toString(QStringLiteral("H:mm:ss"));
        int due = 0;
        for (const QString &r : rows) {
            QString time = r.mid(3, 5);
            while (time.startsWith(QLatin1Char(' ')))
                time.remove(0, 1);
            due += (time + QStringLiteral(":00")) == now;
        }
        benchmark::DoNotOptimize(due);
        t = t.addMSecs(100);
    }
}
BENCHMARK(BM_TextCompareLoop);

// Worst case of the schedule: every tick starts a new minute and scans all rows.
void BM_ScheduleTickNewMinute(benchmark::State &state)
{
    AlarmSchedule s;
    s.setRows(sampleRows(false));
    QDateTime t = kWednesday;
    s.start(t);
    for (auto _ : state) {
        t = t.addSecs(60);
        benchmark::DoNotOptimize(s.tick(t));
    }
}
BENCHMARK(BM_ScheduleTickNewMinute);

// The usual tick: same minute as the last one.
void BM_ScheduleTickSameMinute(benchmark::State &state)
{
    AlarmSchedule s;
    s.setRows(sampleRows(false));
    QDateTime t = kWednesday;
    s.start(t);
    qint64 n = 0;
    for (auto _ : state) {
        // Stay inside the minute: 0:00:30.0 .. 0:00:59.9, then back to its start.
        const QDateTime at = t.addMSecs(100 * (++n % 290));
        benchmark::DoNotOptimize(s.tick(at));
    }
}
BENCHMARK(BM_ScheduleTickSameMinute);

// Reading the rows into the schedule, done once per list change.
void BM_ScheduleSetRows(benchmark::State &state)
{
    const QStringList rows = sampleRows(true);
    AlarmSchedule s;
    for (auto _ : state)
        s.setRows(rows);
}
BENCHMARK(BM_ScheduleSetRows);

// The panel's whole tick (clock label, list, schedule) starting a new second and minute.
void BM_PanelTick(benchmark::State &state)
{
    test::FakeClock clock;
    {
        QTemporaryDir folder;
        AppContext ctx;
        ctx.dataFolder = folder.path() + QLatin1Char('/');
        if (!writeLines(ctx.dataFile(kAlarmFileName), sampleRows(false))) {
            state.SkipWithError("Ala.dat cannot be written");
            return;
        }
        QWidget main;
        AlarmPanel panel(&main, ctx);
        panel.load();
        clock.set(kWednesday);
        panel.start();
        for (auto _ : state) {
            clock.advanceMs(60'000);
            panel.tick();
        }
    }
}
BENCHMARK(BM_PanelTick);

// The first switch to the alarm panel: the list of 10,000 rows, loaded while
// hidden, shown and painted for the first time.
void BM_FirstShowOfList(benchmark::State &state)
{
    QTemporaryDir folder;
    AppContext ctx;
    ctx.dataFolder = folder.path() + QLatin1Char('/');
    if (!writeLines(ctx.dataFile(kAlarmFileName), sampleRows(true))) {
        state.SkipWithError("Ala.dat cannot be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto main = std::make_unique<QWidget>();
        main->resize(300, 300);
        AlarmPanel panel(main.get(), ctx);
        panel.load();
        QWidget *list = main->findChild<QWidget *>(QStringLiteral("ListAla"));
        list->setGeometry(10, 10, 200, 200);
        main->show();
        QApplication::processEvents();
        state.ResumeTiming();
        list->show();
        QApplication::processEvents(); // laid out and painted
        state.PauseTiming();
        main.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShowOfList)->Unit(benchmark::kMillisecond);

} // namespace

KIRIMO_QT_BENCHMARK_MAIN()
