// The rules of alarm rows, of when they ring, and of the hourglass count.

#include "scheduler/alarms/alarmrow.h"
#include "scheduler/alarms/alarmschedule.h"
#include "scheduler/alarms/countdown.h"

#include <QTest>
#include <QTimeZone>

using namespace kirimo;

namespace {

const QString kDay = QStringLiteral("2001-05-23"); // a Wednesday

// Reads a scenario's time as UTC. A time alone, such as "11:59:59.950", falls on kDay, and a text
// that carries its own date keeps it.
QDateTime at(const QString &text)
{
    // The length tells the two forms apart: the longest time alone, "12:00:00.050", has 12
    // characters, while the shortest text with a date, such as "2001-05-23 9:05:00", has 18.
    const QString full = text.size() <= 12 ? kDay + QLatin1Char(' ') + text : text;
    QDateTime t = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd H:mm:ss.zzz"));
    // Milliseconds are optional: "11:00:00" does not match the first format and is read by this
    // one.
    if (!t.isValid())
        t = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd H:mm:ss"));
    // fromString() gives local time. setTimeZone() keeps the clock reading and changes only the
    // zone, where toUTC() would shift the reading by the machine's offset.
    t.setTimeZone(QTimeZone::utc());
    return t;
}

// One tick of a scenario: optionally a row appended first, then the tick at
// `when` and the rows it must ring.
struct Step {
    QString when;
    // Row indexes in the order tick() must return them; an empty list means silence.
    QList<int> rings;
    QString append = QString();
};

} // namespace

// Lets a test table's column hold the steps and QFETCH read them back. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QList<Step>)

class TestAlarmRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the _data slot fills a table, then the slot without the suffix
    // runs once for each of its rows.
    void dueTests_data();
    void dueTests();
    void scenarios_data();
    void scenarios();
    void daylightSaving();
    void listChangesKeepRowsInStep();
    void builtRows_data();
    void builtRows();
    void messages();
    void countdownTimeline_data();
    void countdownTimeline();
    void countdownCatchesUpWithoutDrift();
};

// Each row is given the tick just before and just after its minute on `day`.
void TestAlarmRules::dueTests_data()
{
    // clang-format off
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("day");
    // Kept apart from the row's own text, so that a malformed row can be tried at the minute a
    // lenient reader would take it for.
    QTest::addColumn<QString>("minute");
    QTest::addColumn<bool>("rings");

    // The weekday table: each day word on its own day and on the day before.
    const QStringList words = {QStringLiteral("月曜"), QStringLiteral("火曜"), QStringLiteral("水曜"),
                               QStringLiteral("木曜"), QStringLiteral("金曜"), QStringLiteral("土曜"),
                               QStringLiteral("日曜")};
    for (int i = 0; i < 7; ++i) {
        // i = 0 gives Monday the 21st and i = 6 Sunday the 27th, in step with the order of the
        // words.
        const QDate own(2001, 5, 21 + i); // 2001-05-21 is a Monday
        const QString row = words[i] + QStringLiteral("　12:00　");
        QTest::addRow("%s on its day", qPrintable(words[i])) << row << own.toString(Qt::ISODate) << "12:00" << true;
        QTest::addRow("%s a day early", qPrintable(words[i]))
            << row << own.addDays(-1).toString(Qt::ISODate) << "12:00" << false;
    }
    QTest::newRow("一回 every day") << "一回　12:00　" << "2001-05-26" << "12:00" << true;
    QTest::newRow("毎日") << "毎日　12:00　x" << "2001-05-27" << "12:00" << true;
    // A one-digit hour is padded with an ASCII blank, so the time takes five characters in every
    // valid row.
    QTest::newRow("9:05 with its blank") << "毎日　 9:05　" << kDay << "9:05" << true;
    QTest::newRow("midnight") << "毎日　 0:00　" << kDay << "0:00" << true;
    QTest::newRow("23:59") << "毎日　23:59　" << kDay << "23:59" << true;
    QTest::newRow("memo with colon and U+3000") << "毎日　10:10　a:b　c" << kDay << "10:10" << true;
    // Two characters of kind word, one U+3000 and five of time. The closing U+3000 and the memo
    // may be missing.
    QTest::newRow("exactly eight characters") << "毎日　10:10" << kDay << "10:10" << true;
    // Rows that do not follow the format are never due.
    QTest::newRow("hour with leading zero") << "毎日　09:05　" << kDay << "9:05" << false;
    QTest::newRow("U+3000 before the hour") << "毎日　　9:05" << kDay << "9:05" << false;
    QTest::newRow("no kind word") << "毎週　12:00　" << kDay << "12:00" << false;
    // Tried at 0:00 of the next day, since 24:00 must not roll over into it; likewise 9:60 below
    // must not become 10:00.
    QTest::newRow("hour 24") << "毎日　24:00　" << "2001-05-24" << "0:00" << false;
    QTest::newRow("minute 60") << "毎日　 9:60　" << kDay << "10:00" << false;
    QTest::newRow("one-digit minute") << "毎日　12:5　" << kDay << "12:05" << false;
    // QChar::isDigit() accepts full-width digits, so that check alone would let this row through.
    QTest::newRow("full-width digits") << "毎日　１２:００　" << kDay << "12:00" << false;
    QTest::newRow("blank row") << "" << kDay << "0:00" << false;
    // clang-format on
}

void TestAlarmRules::dueTests()
{
    QFETCH(QString, row);
    QFETCH(QString, day);
    QFETCH(QString, minute);
    QFETCH(bool, rings);
    const QDateTime due = at(day + QLatin1Char(' ') + minute + QStringLiteral(":00"));
    AlarmSchedule s;
    s.setRows({row});
    // The due moment lies between start and tick, for 12:00 between 11:59:59.950 and 12:00:00.050,
    // so a valid row rings on this single tick.
    s.start(due.addMSecs(-50));
    QCOMPARE(s.tick(due.addMSecs(50)), rings ? QList<int>{0} : QList<int>{});
}

void TestAlarmRules::scenarios_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<Step>>("steps");

    const QString daily12 = QStringLiteral("毎日　12:00　");
    QTest::newRow("rings once in its second") << QStringList{daily12} << "11:59:59.950"
        << QList<Step>{{"12:00:00.050", {0}}, {"12:00:00.150", {}}, {"12:00:00.950", {}}, {"12:00:01.050", {}}};
    QTest::newRow("not before start") << QStringList{daily12} << "12:00:00.500"
        << QList<Step>{{"12:00:00.600", {}}, {"12:00:59.900", {}}};
    // The row is there for the tick at 12:00:00.500, but the previous tick at 12:00:00.050 had
    // already passed its due moment.
    QTest::newRow("row added after its second waits a day")
        << QStringList{} << "11:59:59.950"
        << QList<Step>{{"12:00:00.050", {}},
                       {"12:00:00.500", {}, QStringLiteral("一回　12:00　")},
                       {"2001-05-24 11:59:59.950", {}},
                       {"2001-05-24 12:00:00.050", {0}}};
    QTest::newRow("same time, list order") << QStringList{daily12, QStringLiteral("一回　12:00　b")} << "11:59:59.950"
        << QList<Step>{{"12:00:00.050", {0, 1}}};
    QTest::newRow("skipped second is caught up") << QStringList{daily12} << "11:59:59.900"
        << QList<Step>{{"12:00:01.200", {0}}, {"12:00:01.300", {}}};
    // Row 1 is due at 11:30 and row 0 at 12:00, so time decides before list order.
    QTest::newRow("jump forward rings in time order") << QStringList{daily12, QStringLiteral("毎日　11:30　")}
        << "11:00:00" << QList<Step>{{"13:00:00", {1, 0}}, {"13:00:00.100", {}}};
    // The daily row falls due six times, last on Tuesday the 29th at 12:00, and the Monday row on
    // the 28th at 8:00. The expected {1, 0} therefore orders rows by their latest due time, not
    // their first.
    QTest::newRow("days asleep ring each row once") << QStringList{daily12, QStringLiteral("月曜　 8:00　")}
        << "13:00:00" << QList<Step>{{"2001-05-30 09:00:00", {1, 0}}};
    // The clock falls back about two seconds and crosses 12:00 again, which must stay silent
    // because the row has already rung.
    QTest::newRow("small jump back rings nothing twice") << QStringList{daily12} << "11:59:59.950"
        << QList<Step>{{"12:00:00.050", {0}}, {"11:59:58.000", {}}, {"11:59:59.990", {}},
                       {"12:00:00.010", {}}, {"12:00:00.100", {}}, {"12:01:00.100", {}}};
    // Here the clock falls a whole hour. Treated like the small jump, 11:01 would stay silent
    // until the clock was past 12:00 again.
    QTest::newRow("large jump back starts afresh") << QStringList{QStringLiteral("毎日　11:01　")} << "11:59:59"
        << QList<Step>{{"12:00:00", {}}, {"11:00:00", {}}, {"11:01:00.050", {0}}};
    QTest::newRow("midnight across the date") << QStringList{QStringLiteral("一回　 0:00　")} << "23:59:59.950"
        << QList<Step>{{"2001-05-24 00:00:00.050", {0}}};
    // clang-format on
}

void TestAlarmRules::scenarios()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, start);
    QFETCH(QList<Step>, steps);
    AlarmSchedule s;
    s.setRows(rows);
    s.start(at(start));
    for (const Step &step : steps) {
        // The row goes in before the tick and at the end of the list, so the indexes of the
        // earlier rows still hold.
        if (!step.append.isEmpty())
            s.insertRows(s.rowCount(), {step.append});
        QCOMPARE(s.tick(at(step.when)), step.rings);
    }
}

// Wall-clock time: the hour skipped in spring is caught up, the hour repeated
// in autumn rings nothing a second time.
void TestAlarmRules::daylightSaving()
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        QSKIP("no time zone data");
    AlarmSchedule s;
    s.setRows({QStringLiteral("毎日　 2:30　")});
    auto run = [&](const QDateTime &from, int minutes) {
        int rang = 0;
        s.start(from);
        // Six ticks a minute. addSecs() counts elapsed time, not clock readings: in spring the 180
        // minutes from 1:00 CET end at 5:00 CEST. In autumn 2:30 is passed after 90 and again
        // after 150 minutes; the reading falls back an hour while real time goes on, so this must
        // not count as a large jump back.
        for (int m = 1; m <= minutes * 6; ++m)
            rang += int(s.tick(from.addSecs(10 * m)).size());
        return rang;
    };
    // 2001-03-25: 2:00 CET becomes 3:00 CEST.
    QCOMPARE(run(QDateTime(QDate(2001, 3, 25), QTime(1, 0), berlin), 180), 1);
    // 2001-10-28: 3:00 CEST becomes 2:00 CET; 2:30 comes twice.
    QCOMPARE(run(QDateTime(QDate(2001, 10, 28), QTime(1, 0), berlin), 240), 1);
}

void TestAlarmRules::listChangesKeepRowsInStep()
{
    AlarmSchedule s;
    s.setRows({QStringLiteral("毎日　12:00　a"), QStringLiteral("毎日　13:00　b")});
    // The list goes from a, b to c, a, b, then to c, b, and last b is replaced by the Tuesday row.
    // The tick from 10:00 to 14:00 also spans 12:00 and 13:00, so a leftover a or b would ring as
    // well.
    s.insertRows(0, {QStringLiteral("毎日　11:00　c")});
    s.removeRows(1, 1);
    s.setRow(1, QStringLiteral("火曜　12:00　"));
    s.start(at("10:00:00"));
    // Row 0 (11:00) rings; row 1 is now a Tuesday row, so not on this Wednesday.
    QCOMPARE(s.tick(at("14:00:00")), QList<int>{0});
}

void TestAlarmRules::builtRows_data()
{
    // clang-format off
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("row");
    // The hour is padded with a blank and the minute with a zero: "9" and "5" become " 9:05".
    QTest::newRow("9:05 empty memo") << "9" << "5" << "" << QStringLiteral("一回　 9:05　");
    QTest::newRow("10:10") << "10" << "10" << "会議" << QStringLiteral("一回　10:10　会議");
    QTest::newRow("0:00") << "0" << "0" << "" << QStringLiteral("一回　 0:00　");
    QTest::newRow("23:59") << "23" << "59" << "x" << QStringLiteral("一回　23:59　x");
    // clang-format on
}

void TestAlarmRules::builtRows()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, memo);
    QFETCH(QString, row);
    const QString built = buildAlarmRow(QStringLiteral("一回"), padAlarmHour(hour), padAlarmMinute(minute), memo);
    QCOMPARE(built, row);
    // Two characters of kind word, U+3000, five of time and a closing U+3000, which is written
    // even when no memo follows.
    if (memo.isEmpty())
        QCOMPARE(built.size(), 9);
    // A row the dialog builds is always due at its own time.
    const AlarmRowTime t = parseAlarmRow(built);
    QVERIFY(t.valid);
    // For 9:05 this is 9 * 60 + 5 = 545.
    QCOMPARE(t.minuteOfDay, hour.toInt() * 60 + minute.toInt());
}

void TestAlarmRules::messages()
{
    // The first nine characters, closing U+3000 included, stand between the stars, and the memo
    // follows two carriage returns.
    QCOMPARE(alarmMessage(QStringLiteral("一回　12:00　昼休み")), QStringLiteral("★一回　12:00　★\r\r昼休み"));
    QCOMPARE(alarmMessage(QStringLiteral("毎日　 9:05　")), QStringLiteral("★毎日　 9:05　★\r\r"));
    QCOMPARE(alarmMessage(QStringLiteral("毎日　10:10")), QStringLiteral("★毎日　10:10★\r\r"));
    QCOMPARE(hourglassMessage(QStringLiteral("麺")), QStringLiteral("★砂時計★\r\r麺"));
    QCOMPARE(noticeMessage(QStringLiteral("  歯医者")), QStringLiteral("★今日の予定★\r\r  歯医者"));
    // A notice of blanks alone gives an empty message, though leading blanks before real text are
    // kept.
    QCOMPARE(noticeMessage(QStringLiteral("   ")), QString());
    QCOMPARE(noticeMessage(QString()), QString());
}

void TestAlarmRules::countdownTimeline_data()
{
    // clang-format off
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QString>("shown"); // minutes:seconds, or "up"
    QTest::addColumn<int>("progress");
    // The first second is taken off at the start, so the seconds left are minutes * 60 - 1 less
    // the whole seconds elapsed.
    QTest::newRow("1 min at once") << 1 << 0 << "0:59" << 59;
    QTest::newRow("1 min, 999 ms") << 1 << 999 << "0:59" << 59;
    QTest::newRow("1 min, 1 s") << 1 << 1000 << "0:58" << 58;
    QTest::newRow("1 min, 49 s") << 1 << 49000 << "0:10" << 10;
    QTest::newRow("1 min, 50 s") << 1 << 50000 << "0:09" << 9;
    QTest::newRow("1 min, 59 s") << 1 << 59000 << "0:00" << 0;
    QTest::newRow("1 min, 59.999 s") << 1 << 59999 << "0:00" << 0;
    // 0:00 stays for the whole last second and the count is up only at the full minute. Progress
    // is 0 in both cases, so it cannot tell them apart.
    QTest::newRow("1 min, 60 s") << 1 << 60000 << "up" << 0;
    QTest::newRow("2 min at once") << 2 << 0 << "1:59" << 119;
    QTest::newRow("2 min, 59 s") << 2 << 59000 << "1:00" << 60;
    QTest::newRow("2 min, 60 s") << 2 << 60000 << "0:59" << 59;
    QTest::newRow("2 min, 120 s") << 2 << 120000 << "up" << 0;
    QTest::newRow("999 min at once") << 999 << 0 << "998:59" << 59939;
    // clang-format on
}

void TestAlarmRules::countdownTimeline()
{
    QFETCH(int, minutes);
    QFETCH(int, elapsedMs);
    QFETCH(QString, shown);
    QFETCH(int, progress);
    Countdown c;
    // advance() takes readings of the same clock as start(), not elapsed time, hence the 5000
    // added to each one.
    QVERIFY(c.start(minutes, 5000));
    QCOMPARE(c.progressMaximum(), minutes * 60);
    // Step by step on a 100 ms timer, as the window's timer would.
    bool up = false;
    // Stops short of elapsedMs, which the call below passes exactly: for 999 the loop ends at 900.
    // Once the count is up, advance() is not called again.
    for (qint64 t = 0; t < elapsedMs && !up; t += 100)
        up = c.advance(5000 + t);
    if (!up)
        up = c.advance(5000 + elapsedMs);
    QCOMPARE(up ? QStringLiteral("up") : c.minutesText() + QLatin1Char(':') + c.secondsText(), shown);
    QCOMPARE(c.progressValue(), progress);
    QCOMPARE(c.isRunning(), !up);
}

void TestAlarmRules::countdownCatchesUpWithoutDrift()
{
    Countdown c;
    // A count of zero minutes is refused and leaves nothing running.
    QVERIFY(!c.start(0, 0));
    QVERIFY(!c.isRunning());
    QVERIFY(c.start(1, 0));
    // A timer that comes late takes the missed steps; the next one stays on the second.
    QVERIFY(!c.advance(30500));
    // The steps due at 1000 to 30000 make 30, and 59 - 30 = 29. The next is due at 31000, not a
    // second after the late call at 30500.
    QCOMPARE(c.secondsText(), QStringLiteral("29"));
    QCOMPARE(c.nextDueMs(), 31000);
    QVERIFY(!c.advance(30999));
    QCOMPARE(c.secondsText(), QStringLiteral("29"));
    // Stopped counts take no more steps.
    c.stop();
    // This is past the end of the one-minute count, so a count still running would report that it
    // is up.
    QVERIFY(!c.advance(120000));
    QCOMPARE(c.secondsText(), QStringLiteral("29"));
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestAlarmRules)
#include "test_alarmrules.moc"
