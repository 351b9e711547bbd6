// Japan's public holidays: the law's rules on the dates where they are easy to
// get wrong, and every day from 1980 to 2050 against an independent
// implementation (the `holidays` package for Python, as the distribution ships it).

#include "shared/holidays.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

// Checks kirimo::holidayName and kirimo::isHoliday in two ways. A table pairs single dates with
// the name expected for them, and Qt Test runs byTheLaw once for each row. The other test walks
// through the calendar day by day and compares isHoliday with the dates a Python script prints,
// apart from a fixed set of excused days. That walk compares only whether a day is a holiday, so a
// wrong name shows up in the table alone.
class TestHolidays : public QObject
{
    Q_OBJECT
private slots:
    void byTheLaw_data();
    void byTheLaw();
    void againstPythonHolidays();
};

// An empty name in a row means that the date must not be a holiday. A new row needs a unique title
// to be told apart in the test's output.
void TestHolidays::byTheLaw_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("new year")                   << QDate(2026, 1, 1)   << QStringLiteral("元日");
    QTest::newRow("coming of age, fixed")       << QDate(1999, 1, 15)  << QStringLiteral("成人の日");
    QTest::newRow("coming of age, 2nd Monday")  << QDate(2000, 1, 10)  << QStringLiteral("成人の日");
    // 15 January 2001 is a Monday too, but the third one: the holiday was on the 8th.
    QTest::newRow("no longer on the 15th")      << QDate(2001, 1, 15)  << QString();
    QTest::newRow("vernal equinox 2026")        << QDate(2026, 3, 20)  << QStringLiteral("春分の日");
    QTest::newRow("vernal equinox 2024")        << QDate(2024, 3, 20)  << QStringLiteral("春分の日");
    // The equinox days have no fixed date: the autumnal one is 22 September in 2012 and 23
    // September in 2026.
    QTest::newRow("autumnal equinox 2012")      << QDate(2012, 9, 22)  << QStringLiteral("秋分の日");
    QTest::newRow("autumnal equinox 2026")      << QDate(2026, 9, 23)  << QStringLiteral("秋分の日");
    QTest::newRow("emperor's birthday, Showa")  << QDate(1988, 4, 29)  << QStringLiteral("天皇誕生日");
    QTest::newRow("greenery day on 29 April")   << QDate(1989, 4, 29)  << QStringLiteral("みどりの日");
    QTest::newRow("showa day")                  << QDate(2007, 4, 29)  << QStringLiteral("昭和の日");
    QTest::newRow("greenery day on 4 May")      << QDate(2007, 5, 4)   << QStringLiteral("みどりの日");
    // A Wednesday between the holidays of 3 and 5 May, which makes it a holiday itself.
    QTest::newRow("4 May between, 1988")        << QDate(1988, 5, 4)   << QStringLiteral("国民の休日");
    // Also between two holidays, but the rule leaves out Sundays. 3 May 1997 was a Saturday, so no
    // substitute falls here either.
    QTest::newRow("4 May a Sunday, 1997")       << QDate(1997, 5, 4)   << QString();
    QTest::newRow("emperor's birthday, Heisei") << QDate(2018, 12, 23) << QStringLiteral("天皇誕生日");
    // The throne changed hands on 1 May 2019, after 23 February and before 23 December, so that
    // year has no emperor's birthday at all.
    QTest::newRow("no birthday in 2019")        << QDate(2019, 12, 23) << QString();
    QTest::newRow("emperor's birthday, Reiwa")  << QDate(2020, 2, 23)  << QStringLiteral("天皇誕生日");
    QTest::newRow("funeral of Showa")           << QDate(1989, 2, 24)  << QStringLiteral("昭和天皇の大喪の礼");
    QTest::newRow("enthronement 1990")          << QDate(1990, 11, 12) << QStringLiteral("即位礼正殿の儀");
    QTest::newRow("royal wedding 1993")         << QDate(1993, 6, 9)   << QStringLiteral("皇太子徳仁親王の結婚の儀");
    QTest::newRow("accession 2019")             << QDate(2019, 5, 1)   << QStringLiteral("天皇の即位の日");
    // 29 April and 1 May 2019 are holidays, so the day between them becomes one; 2 May follows in
    // the same way from 1 and 3 May.
    QTest::newRow("between, 30 April 2019")     << QDate(2019, 4, 30)  << QStringLiteral("国民の休日");
    QTest::newRow("between, 2 May 2019")        << QDate(2019, 5, 2)   << QStringLiteral("国民の休日");
    QTest::newRow("enthronement 2019")          << QDate(2019, 10, 22) << QStringLiteral("即位礼正殿の儀");
    QTest::newRow("marine day, fixed")          << QDate(1996, 7, 20)  << QStringLiteral("海の日");
    QTest::newRow("marine day, 3rd Monday")     << QDate(2026, 7, 20)  << QStringLiteral("海の日");
    QTest::newRow("marine day moved, 2020")     << QDate(2020, 7, 23)  << QStringLiteral("海の日");
    QTest::newRow("sports day moved, 2020")     << QDate(2020, 7, 24)  << QStringLiteral("スポーツの日");
    QTest::newRow("mountain day moved, 2020")   << QDate(2020, 8, 10)  << QStringLiteral("山の日");
    QTest::newRow("marine day moved, 2021")     << QDate(2021, 7, 22)  << QStringLiteral("海の日");
    QTest::newRow("sports day moved, 2021")     << QDate(2021, 7, 23)  << QStringLiteral("スポーツの日");
    QTest::newRow("mountain day moved, 2021")   << QDate(2021, 8, 8)   << QStringLiteral("山の日");
    // 8 August 2021 is a Sunday, so the Monday after it is the substitute.
    QTest::newRow("its substitute, 2021")       << QDate(2021, 8, 9)   << QStringLiteral("振替休日");
    QTest::newRow("not on its old day, 2021")   << QDate(2021, 8, 11)  << QString();
    // This is the second Monday of October, where sports day falls in other years.
    QTest::newRow("no October holiday, 2021")   << QDate(2021, 10, 11) << QString();
    QTest::newRow("sports day, 2nd Monday")     << QDate(2026, 10, 12) << QStringLiteral("スポーツの日");
    // A Sunday: the holiday keeps its own name there, and a substitute on the next day does not
    // take it away.
    QTest::newRow("health-sports day, fixed")   << QDate(1999, 10, 10) << QStringLiteral("体育の日");
    QTest::newRow("respect for the aged, 3rd Monday") << QDate(2026, 9, 21) << QStringLiteral("敬老の日");
    // The third Monday is 21 September and the equinox is the 23rd, so the Tuesday between them is
    // a holiday. It needs both rules to be right for the same year.
    QTest::newRow("between in September 2026")  << QDate(2026, 9, 22)  << QStringLiteral("国民の休日");
    QTest::newRow("between in September 2009")  << QDate(2009, 9, 22)  << QStringLiteral("国民の休日");
    QTest::newRow("substitute, Monday")         << QDate(2026, 5, 6)   << QStringLiteral("振替休日");
    // 3 May 2009 is a Sunday, and 4 and 5 May are holidays themselves, so the substitute moves on
    // to Wednesday, 6 May.
    QTest::newRow("substitute over two holidays") << QDate(2009, 5, 6) << QStringLiteral("振替休日");
    // 3 May 1981 is a Sunday and 4 May was no holiday of its own then, so the Monday is free to be
    // the substitute.
    QTest::newRow("substitute before 2007: Monday only") << QDate(1981, 5, 4) << QStringLiteral("振替休日");
    QTest::newRow("no substitute before April 1973") << QDate(1973, 1, 2) << QString();
    QTest::newRow("first substitute, 30 April 1973") << QDate(1973, 4, 30) << QStringLiteral("振替休日");
    QTest::newRow("an ordinary Sunday")         << QDate(2026, 12, 20) << QString();
    // The holiday law came into force in July 1948, so 3 May counts only from 1949 on.
    QTest::newRow("before the law")             << QDate(1948, 5, 3)   << QString();
    QTest::newRow("culture day, first year")    << QDate(1948, 11, 3)  << QStringLiteral("文化の日");
    QTest::newRow("labour thanksgiving")        << QDate(2026, 11, 23) << QStringLiteral("勤労感謝の日");
    QTest::newRow("national foundation")        << QDate(2026, 2, 11)  << QStringLiteral("建国記念の日");
    QTest::newRow("not yet, 1966")              << QDate(1966, 2, 11)  << QString();
    // A default QDate is invalid and must give an empty name, like an ordinary day.
    QTest::newRow("invalid date")               << QDate()             << QString();
    // clang-format on
}

void TestHolidays::byTheLaw()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    // QCOMPARE treats a null and an empty QString as equal, so either will do for a day without a
    // name.
    QCOMPARE(kirimo::holidayName(date), name);
    QCOMPARE(kirimo::isHoliday(date), !name.isEmpty());
}

// Where the distribution's package and the law differ, the law wins; these are
// all the days they may differ on.
void TestHolidays::againstPythonHolidays()
{
    // clang-format off
    const QSet<QDate> lawIsNewer = {
        // The package has no ceremonial days: each was a holiday by a law of its own.
        QDate(1989, 2, 24), QDate(1990, 11, 12), QDate(1993, 6, 9),
        // It gives the emperor's birthday of 23 February no substitute when it is a Sunday.
        QDate(2025, 2, 24), QDate(2031, 2, 24), QDate(2042, 2, 24), QDate(2048, 2, 24),
        // It is older than the second move of 2021's holidays for the Tokyo games.
        QDate(2021, 7, 19), QDate(2021, 8, 11), QDate(2021, 10, 11),
        // The law's dates of 2021.
        QDate(2021, 7, 22), QDate(2021, 7, 23), QDate(2021, 8, 8), QDate(2021, 8, 9),
    };
    // clang-format on
    const QString script = QStringLiteral("import holidays\n"
                                          "for d in sorted(holidays.Japan(years=range(1980, 2051))):\n"
                                          "    print(d.isoformat())\n");
    // The distribution's own interpreter first: its package is the one the
    // test command installs.
    QStringList pythons = {QStringLiteral("/usr/bin/python3")};
    // This may find the same interpreter again; it is then merely tried twice.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        pythons << onPath;
    QByteArray out;
    for (const QString &python : pythons) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), script});
        // A missing interpreter or a run of over 60 seconds fails the first check, a crash the
        // second, and a failed import of the package the third. The output is taken only from a
        // run that passes all three, so a partial list is never compared.
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            out = p.readAllStandardOutput();
            break;
        }
    }
    QVERIFY2(!out.isEmpty(), "no python3 with the holidays package (Debian: python3-holidays)");

    QSet<QDate> theirs;
    for (const QByteArray &line : out.split('\n')) {
        // print ends every line with a line feed, so split leaves an empty piece after the last
        // date.
        if (!line.isEmpty())
            theirs.insert(QDate::fromString(QString::fromLatin1(line), Qt::ISODate));
    }
    QSet<QDate> ours;
    // The same span as the script's: range(1980, 2051) stops before 2051.
    for (QDate d(1980, 1, 1); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
        if (kirimo::isHoliday(d))
            ours.insert(d);
    }
    QStringList differences;
    for (QDate d(1980, 1, 1); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
        // An excused day passes whether the two sides differ or agree on it, so a package that has
        // caught up with the law does not fail the test.
        if (ours.contains(d) != theirs.contains(d) && !lawIsNewer.contains(d)) {
            differences << QStringLiteral("%1: %2").arg(d.toString(Qt::ISODate),
                                                        ours.contains(d) ? kirimo::holidayName(d)
                                                                         : QStringLiteral("only the package"));
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // 71 times 16 is 1136, so 1000 leaves some room. Without this, two short lists that agree
    // would pass.
    QVERIFY(ours.size() > 1000); // 71 years of about 16 holidays
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHolidays)
#include "test_holidays.moc"
