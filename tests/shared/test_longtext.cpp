// Text far longer than any box shows: a memo of one million-character word
// froze the start-up for minutes (Qt searched the rest of the word again for
// every line it wrapped), a list row of a megabyte was shaped whole at every
// paint, and a message made of a file with CR line ends stood taller than the
// screen with its OK button out of reach.

#include "shared/ui/longlines.h"
#include "shared/ui/nocurrentframedelegate.h"
#include "shared/ui/notify.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

using namespace kirimo;

class TestLongText : public QObject
{
    Q_OBJECT
private slots:
    void boxesWrapAnOverlongWordAnywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        const QString word(600, QLatin1Char('x'));
        // clang-format off
        QTest::newRow("short") << QStringLiteral("会議 10:00") << false;
        QTest::newRow("long Japanese paragraph") << QStringLiteral("今日は会議があります。").repeated(400) << false;
        QTest::newRow("long line of words") << QStringLiteral("see you at noon ").repeated(400) << false;
        QTest::newRow("one word of 600") << word << true;
        QTest::newRow("word after a paragraph") << QStringLiteral("予定\n") + word << true;
        QTest::newRow("punctuation only") << QStringLiteral("。").repeated(600) << true;
        QTest::newRow("512, the longest that wraps at words") << word.left(kLongestWrappedWord) << false;
        // clang-format on
    }
    void boxesWrapAnOverlongWordAnywhere()
    {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        QPlainTextEdit box;
        setWrappedText(&box, QStringLiteral("x").repeated(1000));
        setWrappedText(&box, text); // the mode follows each text put in
        QCOMPARE(box.toPlainText(), text);
        QCOMPARE(box.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    void listRowsLayOutOnlyWhatTheyShow()
    {
        QListWidget list;
        list.resize(200, 100);
        auto *delegate = new NoCurrentFrameDelegate(&list);
        list.setItemDelegate(delegate);
        const QString huge = QStringLiteral("1日 ") + QString(1 << 20, QLatin1Char('x'));
        list.addItem(huge);
        // A pair that the cut would split: U+1F600.
        list.addItem(QString(kLongestShownRow - 1, QLatin1Char('a')) + QStringLiteral("\U0001F600"));
        list.addItem(QStringLiteral("2日"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        QStyleOptionViewItem opt;
        opt.initFrom(&list);
        opt.widget = &list;
        opt.rect = list.visualItemRect(list.item(0));
        QStyleOptionViewItem row = opt;
        delegate->initStyleOption(&row, list.model()->index(0, 0));
        QCOMPARE(row.text, huge.left(kLongestShownRow));
        QVERIFY2(delegate->isCutOff(opt, list.model()->index(0, 0)), "a cut row still shows its tool tip");
        QCOMPARE(list.item(0)->text(), huge); // the row itself keeps its text

        row = opt;
        delegate->initStyleOption(&row, list.model()->index(1, 0));
        QCOMPARE(row.text.size(), kLongestShownRow - 1);
        QVERIFY(!row.text.back().isHighSurrogate());

        row = opt;
        delegate->initStyleOption(&row, list.model()->index(2, 0));
        QCOMPARE(row.text, QStringLiteral("2日"));
    }

    void messagesFitTheScreen_data()
    {
        QTest::addColumn<QString>("message");
        // A set.ini with CR line ends is one line of 76 lines.
        QStringList lines;
        for (int i = 0; i < 76; ++i)
            lines << QStringLiteral(" %1 ").arg(i * 7);
        // clang-format off
        QTest::newRow("line with CR line ends") << QStringLiteral("「set.ini」の 1 行目は数ではありません: ") + lines.join(QLatin1Char('\r'));
        QTest::newRow("one long word") << QStringLiteral("読めません: ") + QString(5000, QLatin1Char('x'));
        QTest::newRow("many lines") << QStringLiteral("保存できませんでした。\n").repeated(200);
        // clang-format on
    }
    void messagesFitTheScreen()
    {
        QFETCH(QString, message);
        setNotifySink(nullptr);
        notifyUser(message);
        QPointer<QMessageBox> box;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        }
        QVERIFY(box);
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(box->frameGeometry().height() <= screen.height(), qPrintable(QString::number(box->height())));
        QVERIFY2(box->frameGeometry().width() <= screen.width(), qPrintable(QString::number(box->width())));
        QVERIFY(!box->text().contains(QLatin1Char('\r')));
        // The start of what it says is there to read.
        QVERIFY(box->text().startsWith(message.left(10)));
        box->close();
        QTRY_VERIFY(!box);
    }
};

QTEST_MAIN(TestLongText)
#include "test_longtext.moc"
