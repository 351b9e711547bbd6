#include "fonts.h"

#include "qttranslations.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QStringList>
#include <QThreadPool>

namespace kirimo {

namespace {
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
}

void installFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::hasFamily(kPGothic))
        return;
    QFont::insertSubstitutions(kPGothic, {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                          QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")});
}

QFont pGothic(qreal pointSize, bool bold)
{
    installFontSubstitutions();
    QFont f(kPGothic);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void setUpApplication(const QString &name, const QString &desktopFileName, const QIcon &icon)
{
    QApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(desktopFileName);
    QApplication::setWindowIcon(icon);
    installQtTranslations();
    installFontSubstitutions();
    QApplication::setFont(pGothic(9));
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace kirimo
