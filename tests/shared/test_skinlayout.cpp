// The shared skin layout where it is easy to get wrong: the About pair is
// stored top first, and Kirimo's 16-bit offsets give up where the editor's
// plain numbers go on.

#include "shared/skinlayout.h"

#include <QtTest>

using namespace kirimo;

// QtTest keeps the table's values as QVariant, so these types must be declared as metatypes before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(kirimo::SkinElement)
Q_DECLARE_METATYPE(kirimo::OffsetRule)
Q_DECLARE_METATYPE(std::optional<QPoint>)

class TestSkinLayout : public QObject
{
    Q_OBJECT

private slots:
    void position_data()
    {
        QTest::addColumn<SkinElement>("element");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<OffsetRule>("rule");
        QTest::addColumn<std::optional<QPoint>>("expected");
        const auto k16 = OffsetRule::SixteenBit;
        const auto plain = OffsetRule::PlainNumber;
        QTest::newRow("About icon: top first")
            << SkinElement::AboutIcon << 40 << 100 << k16 << std::optional(QPoint(100, 40));
        QTest::newRow("About text: top first")
            << SkinElement::AboutText << 40 << 100 << plain << std::optional(QPoint(100, 40));
        // Both sums land exactly on the 16-bit limit: 32712 + 55 and 32746 + 21 are 32767. One
        // more on either axis gives no position under the 16-bit rule, while the plain rule goes
        // on to 32768.
        QTest::newRow("up/down at the edge")
            << SkinElement::MonthUpDown << 32712 << 32746 << k16 << std::optional(QPoint(32767, 32767));
        QTest::newRow("up/down past left") << SkinElement::MonthUpDown << 32713 << 0 << k16 << std::optional<QPoint>();
        QTest::newRow("up/down past top") << SkinElement::MonthUpDown << 0 << 32747 << k16 << std::optional<QPoint>();
        QTest::newRow("up/down plain") << SkinElement::MonthUpDown << 32713 << 32747 << plain
                                       << std::optional(QPoint(32768, 32768));
        QTest::newRow("third check box past top")
            << SkinElement::Check2 << 0 << 32700 << k16 << std::optional<QPoint>();
        QTest::newRow("first check box fits")
            << SkinElement::Check0 << 0 << 32691 << k16 << std::optional(QPoint(0, 32767));
        QTest::newRow("clock negative") << SkinElement::Clock << -40 << -5 << k16 << std::optional(QPoint(-7, -5));
    }

    void position()
    {
        QFETCH(SkinElement, element);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(OffsetRule, rule);
        QFETCH(std::optional<QPoint>, expected);
        SkinModel m;
        const int pair = skinPlace(element).pair;
        // A pair p takes slots 2p and 2p + 1. The table's values fit in 16 bits themselves; it is
        // the added offset that can pass the limit.
        m.skinXY[2 * pair] = qint16(a);
        m.skinXY[2 * pair + 1] = qint16(b);
        QCOMPARE(skinPosition(m, element, rule), expected);

        // Drawing a skin stores what puts the control back at that place.
        if (expected && rule == OffsetRule::SixteenBit) {
            // Starts from an empty model and compares the whole array, so the setter must undo the
            // offset, restore the About order and touch no other slot.
            SkinModel drawn;
            setSkinPosition(drawn, element, *expected);
            QCOMPARE(drawn.skinXY, m.skinXY);
        }
    }

    void sizes()
    {
        SkinModel m;
        // OpenToDo reads its size from pair 9. The negative height becomes 0 while the width of
        // 208 is kept; the clock has no stored size, which differs from a size of zero.
        m.skinXY[2 * 9] = 208;
        m.skinXY[2 * 9 + 1] = -3;
        QCOMPARE(skinSize(m, SkinElement::OpenToDo), std::optional(QSize(208, 0)));
        QCOMPARE(skinSize(m, SkinElement::Clock), std::optional<QSize>());
    }
};

// The layout is plain arithmetic on the model, so no application object is created.
QTEST_APPLESS_MAIN(TestSkinLayout)
#include "test_skinlayout.moc"
