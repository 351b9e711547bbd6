// The schedule book's model without widgets: the month step across the
// year's ends, a stepped-to month that holds nothing of the one before
// until it is loaded, and long day lines decoded only when asked for.

#include "scheduler/schedule/monthbook.h"
#include "shared/datafolder.h"
#include "shared/textfile.h"
#include "tests/support/stagedfolder.h"

#include <QTest>

using namespace kirimo;
using test::StagedFolder;

class TestMonthBook : public QObject
{
    Q_OBJECT
private slots:
    void stepCrossesTheYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::newRow("up within the year") << 2001 << 5 << 1 << 2001 << 6;
        QTest::newRow("down within the year") << 2001 << 5 << -1 << 2001 << 4;
        QTest::newRow("up from December") << 2001 << 12 << 1 << 2002 << 1;
        QTest::newRow("down from January") << 2002 << 1 << -1 << 2001 << 12;
    }
    void stepCrossesTheYear()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, step);
        QFETCH(int, toYear);
        QFETCH(int, toMonth);
        MonthBook book;
        book.setMonth(year, month);
        book.step(step);
        QCOMPARE(book.year(), toYear);
        QCOMPARE(book.month(), toMonth);
    }

    // A save between the step and the load must not write May's rows into
    // June's file.
    void steppedMonthHoldsNothingUntilLoaded()
    {
        StagedFolder dir;
        MonthBook book;
        book.setDataFolder(dir.dataFolder());
        book.setMonth(2001, 5);
        book.load();
        QCOMPARE(book.dayCount(), 31);
        QCOMPARE(book.setEntry(23, QStringLiteral("会議"), true), QStringLiteral("23日 会議"));
        QVERIFY(book.save());
        QVERIFY(dir.hasData(monthFileName(2001, 5)));
        book.step(+1);
        QVERIFY(!book.isShown());
        QVERIFY(book.save());
        QVERIFY(!dir.hasData(monthFileName(2001, 6)));
        book.load();
        QCOMPARE(book.dayCount(), 30);
        QCOMPARE(book.row(23), QStringLiteral("23日"));
        QCOMPARE(book.setEntry(31, QStringLiteral("x"), true), QString()); // June's file has 30 day lines
    }

    // Looking at a month (a day selected rebuilds its row) writes no file;
    // typing, even typing the entry away again, gives it one.
    void onlyATypedMonthGetsAFile()
    {
        StagedFolder dir;
        MonthBook book;
        book.setDataFolder(dir.dataFolder());
        book.setMonth(2001, 5);
        book.load();
        book.setEntry(23, QString(), false);
        QVERIFY(book.save());
        QVERIFY(!dir.hasData(monthFileName(2001, 5)));
        book.setEntry(23, QStringLiteral("x"), true);
        book.setEntry(23, QString(), true);
        QVERIFY(book.save());
        QStringList rows;
        for (int d = 1; d <= 31; ++d)
            rows << (d == 23 ? QStringLiteral("23日 ") : QStringLiteral("%1日").arg(d));
        QCOMPARE(dir.readData(monthFileName(2001, 5)), encodeLines(rows));
        // Loaded again, the month has its file and is written as it stands.
        book.load();
        book.setEntry(1, QString(), false);
        QVERIFY(book.save());
        rows[0] = QStringLiteral("1日 ");
        QCOMPARE(dir.readData(monthFileName(2001, 5)), encodeLines(rows));
    }

    // A month read ahead on another thread is what the next load holds,
    // unless the month was saved in between: then the load reads what the
    // save wrote. A read ahead before the book had its folder is taken over
    // only for the same file.
    void prefetchedMonthIsLoaded_data()
    {
        QTest::addColumn<bool>("saveBetween");
        QTest::addColumn<QString>("readAhead"); // of the book's folder or another's
        QTest::newRow("taken in by the load") << false << "";
        QTest::newRow("saved in between") << true << "";
        QTest::newRow("read ahead") << false << "own";
        QTest::newRow("read ahead, saved in between") << true << "own";
        QTest::newRow("read ahead in another folder") << false << "other";
    }
    void prefetchedMonthIsLoaded()
    {
        QFETCH(bool, saveBetween);
        QFETCH(QString, readAhead);
        StagedFolder dir;
        StagedFolder other;
        QStringList rows;
        for (int d = 1; d <= 31; ++d)
            rows << (d == 5 ? QStringLiteral("5日 read") : QStringLiteral("%1日").arg(d));
        dir.writeData(monthFileName(2001, 5), encodeLines(rows));
        rows[4] = QStringLiteral("5日 other");
        other.writeData(monthFileName(2001, 5), encodeLines(rows));
        if (!readAhead.isEmpty())
            DayFiles::readAheadMonth((readAhead == "own" ? dir : other).dataFolder(), 2001, 5);
        MonthBook book;
        book.setDataFolder(dir.dataFolder());
        book.setMonth(2001, 5);
        if (saveBetween)
            book.load();
        book.prefetch();
        if (saveBetween) {
            book.setEntry(5, QStringLiteral("saved"), true);
            QVERIFY(book.save());
        }
        book.load();
        QCOMPARE(book.row(5), saveBetween ? QStringLiteral("5日 saved") : QStringLiteral("5日 read"));
        QCOMPARE(book.row(6), QStringLiteral("6日"));
    }

    // A day line far longer than any row shows is decoded only when asked
    // for; what the list gets begins as the row does, and every save writes
    // the line as a whole decode would.
    void longLinesReadWhenAskedFor()
    {
        StagedFolder dir;
        // Half a character at the row's cut, a raw byte, ideographs.
        const QByteArray longLine =
            "5\x93\xfa x\x82\xa0" + QByteArray(9000, 'x') + "\x82\xa0\x81" + QByteArray(9000, 'y') + "\x88\xea";
        QByteArray file;
        for (int d = 1; d <= 31; ++d)
            file += (d == 5 ? longLine : encodeCp932(QStringLiteral("%1日").arg(d))) + "\r\n";
        dir.writeData(monthFileName(2001, 5), file);
        MonthBook book;
        book.setDataFolder(dir.dataFolder());
        book.setMonth(2001, 5);
        book.load();
        const QString whole = decodeCp932(longLine);
        const QStringList listed = book.listRows(100);
        QCOMPARE(listed.size(), 31);
        QVERIFY(listed.at(4).size() > 100 && listed.at(4).size() < whole.size());
        QCOMPARE(listed.at(4).left(100), whole.left(100));
        QCOMPARE(book.markedDays(2001, 5), std::bitset<32>().set(5));
        QCOMPARE(book.row(5), whole);
        QCOMPARE(book.shownRows().at(4), whole);

        book.load();
        book.setEntry(1, QStringLiteral("a"), true);
        QVERIFY(book.save());
        QByteArray expected = file;
        expected.replace(0, 3, "1\x93\xfa a"); // 1日 -> 1日 a
        QCOMPARE(dir.readData(monthFileName(2001, 5)), expected);
    }
};

QTEST_GUILESS_MAIN(TestMonthBook)
#include "test_monthbook.moc"
