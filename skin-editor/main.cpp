// Tailora: the skin editor of Kirimo.

#include "appicon.h"
#include "authoring.h"
#include "fonts.h"
#include "formmein.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tailora"));
    QApplication::setWindowIcon(kirimo::editorIcon());
    kirimo::installFontSubstitutions();
    // The skin layouts are made for this font, in the editor as in Kirimo.
    QApplication::setFont(kirimo::pGothic(9));
    // A few skin pictures need no pool of image threads.
    QThreadPool::globalInstance()->setMaxThreadCount(1);

    kirimo::Formmein window(QCoreApplication::applicationDirPath());
    new kirimo::tailora::Authoring(&window);
    window.showAtStart();
    return app.exec();
}
