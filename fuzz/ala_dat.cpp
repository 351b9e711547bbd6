// Ala.dat: one alarm row per line. The due test: over a week every row that
// parses as an alarm rings, once, and no other row ever does; the file
// settles after one save with as many rows.

#include "fuzz/fuzzcheck.h"
#include "scheduler/alarms/alarmrow.h"
#include "scheduler/alarms/alarmschedule.h"
#include "shared/textfile.h"

using namespace kirimo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QStringList rows = linesFromBytes(fuzz::bytes(data + 1, size - 1));
    QList<int> due;
    for (int i = 0; i < rows.size(); ++i) {
        const AlarmRowTime t = parseAlarmRow(rows.at(i));
        alarmMessage(rows.at(i));
        if (!t.valid)
            continue;
        FUZZ_CHECK(t.minuteOfDay >= 0 && t.minuteOfDay < 24 * 60);
        FUZZ_CHECK(t.weekdays != 0 && (t.weekdays & 1) == 0);
        due.append(i);
    }

    // From a moment the first byte picks in a week of May 2001.
    const QDateTime from(QDate(2001, 5, 20), QTime(0, 0), Qt::UTC);
    const QDateTime start = from.addSecs(qint64(data[0]) * 2371);
    AlarmSchedule schedule;
    schedule.setRows(rows);
    schedule.start(start);
    QList<int> rang = schedule.tick(start.addDays(7));
    std::sort(rang.begin(), rang.end());
    FUZZ_CHECK(rang == due);
    FUZZ_CHECK(schedule.tick(start.addDays(7).addSecs(1)).isEmpty());

    const QByteArray saved = encodeLines(rows);
    const QStringList again = linesFromBytes(saved);
    FUZZ_CHECK(again.size() == rows.size());
    FUZZ_CHECK(encodeLines(again) == saved);
    return 0;
}
