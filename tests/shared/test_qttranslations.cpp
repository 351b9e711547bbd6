// Qt's own buttons and dialogs speak the user's language when Qt has a
// translation for it (qt6-translations-l10n), and stay English otherwise.

#include "shared/ui/qttranslations.h"

#include <QCoreApplication>
#include <QtTest>

using namespace kirimo;

namespace {
QString cancelText() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    // First: once a translation is installed it stays for the process.
    void without_a_translation_qt_stays_english()
    {
        QVERIFY(!installQtTranslations(QLocale::c()));
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }

    void a_japanese_system_gets_japanese_buttons()
    {
        QVERIFY2(installQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan)),
                 "no qt_ja.qm among Qt's translations (package qt6-translations-l10n)");
        QCOMPARE(cancelText(), QStringLiteral("キャンセル"));
    }
};

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
