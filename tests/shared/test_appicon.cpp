// The drawn icons: which sizes they offer the window system, and where each
// size asked for comes from (the picture beside the program, or drawing).

#include "shared/appicon.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kirimo;

namespace {

QImage solid(int size, QColor colour)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour);
    return img;
}

QImage drawnBlue(int size) { return solid(size, Qt::blue); }

} // namespace

class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void sizesAndSources_data()
    {
        QTest::addColumn<QString>("file"); // what lies beside the program
        QTest::addColumn<QList<QSize>>("offered");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QColor>("colour"); // red: the picture, blue: drawn

        const QList<QSize> all{{16, 16}, {64, 64}};
        // clang-format off
        QTest::newRow("picture, its size")      << "red64"   << QList<QSize>{{64, 64}} << 64 << QColor(Qt::red);
        QTest::newRow("picture, another size")  << "red64"   << QList<QSize>{{64, 64}} << 16 << QColor(Qt::blue);
        QTest::newRow("no picture")             << ""        << all                   << 64 << QColor(Qt::blue);
        QTest::newRow("picture file is broken") << "garbage" << all                   << 64 << QColor(Qt::blue);
        QTest::newRow("picture is not square")  << "red64x32" << all                  << 64 << QColor(Qt::blue);
        // clang-format on
    }

    void sizesAndSources()
    {
        QFETCH(QString, file);
        QFETCH(QList<QSize>, offered);
        QFETCH(int, asked);
        QFETCH(QColor, colour);

        QTemporaryDir dir;
        QString path;
        if (!file.isEmpty()) {
            path = dir.filePath(QStringLiteral("icon.png"));
            if (file == QLatin1String("garbage")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("not a picture");
            } else {
                QImage img(64, file == QLatin1String("red64") ? 64 : 32, QImage::Format_ARGB32);
                img.fill(Qt::red);
                QVERIFY(img.save(path, "PNG"));
            }
        }
        const QIcon icon(new DrawnIconEngine(drawnBlue, {16, 64}, path));
        QCOMPARE(icon.availableSizes(), offered);
        const QImage got = icon.pixmap(QSize(asked, asked)).toImage();
        QCOMPARE(got.size(), QSize(asked, asked));
        QCOMPARE(got.pixelColor(asked / 2, asked / 2), colour);
    }

    // The picture beside the program, read without Qt's readers, is the
    // image Qt's own PNG reader makes of it, translucent edges too.
    void shippedPictureAsQtReadsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kirimo.png"));
        QVERIFY(programIconImage(64).save(path, "PNG"));
        const QIcon icon(new DrawnIconEngine(drawnBlue, {16, 64}, path));
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
        const QImage theirs = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), theirs);
    }

    // Each size is drawn once and kept.
    void drawsEachSizeOnce()
    {
        static int calls = 0;
        calls = 0;
        const QIcon icon(new DrawnIconEngine(
            [](int size) {
                ++calls;
                return drawnBlue(size);
            },
            {16, 32}));
        QCOMPARE(calls, 0);
        icon.pixmap(32, 32);
        icon.pixmap(32, 32);
        icon.pixmap(16, 16);
        QCOMPARE(calls, 2);
    }
};

QTEST_MAIN(TestAppIcon)
#include "test_appicon.moc"
