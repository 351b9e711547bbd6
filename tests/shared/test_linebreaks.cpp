// One-line texts: every kind of pasted line break becomes one blank.

#include "shared/linebreaks.h"

#include <QTest>

// Runs kirimo::withoutLineBreaks on each row's text and compares the result exactly, so a blank
// too many or too few fails.
class TestLineBreaks : public QObject
{
    Q_OBJECT
private slots:
    void breaksBecomeBlanks_data();
    void breaksBecomeBlanks();
};

void TestLineBreaks::breaksBecomeBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // A tab is no line break and must stay as it is.
    QTest::newRow("no break") << QStringLiteral("牛乳\tを買う") << QStringLiteral("牛乳\tを買う");
    QTest::newRow("LF") << QStringLiteral("L1\nL2\nL3") << QStringLiteral("L1 L2 L3");
    QTest::newRow("CR LF is one break") << QStringLiteral("L1\r\nL2") << QStringLiteral("L1 L2");
    // Only CR followed by LF counts as a pair; in this order each one gives its own blank.
    QTest::newRow("LF CR is two") << QStringLiteral("L1\n\rL2") << QStringLiteral("L1  L2");
    // The break at the end becomes a blank as well: the text is not trimmed.
    QTest::newRow("lone CR, also at the end") << QStringLiteral("L1\rL2\r") << QStringLiteral("L1 L2 ");
    QTest::newRow("Unicode separators, VT, FF, NEL")
        << QStringLiteral("a\u2028b\u2029c\vd\fe\u0085f") << QStringLiteral("a b c d e f");
}

void TestLineBreaks::breaksBecomeBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(kirimo::withoutLineBreaks(text), line);
}

QTEST_GUILESS_MAIN(TestLineBreaks)
#include "test_linebreaks.moc"
