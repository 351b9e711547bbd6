// The start-up floor of a program that shows text: the bare frameless window
// with one line of Japanese in the programs' UI font. Every program that
// draws text pays fontconfig's start; the textless bare window never does.

#include "fonts.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(kirimo::pGothic(9));
    QLabel window(QStringLiteral("スキンを開いてください"), nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare_text_window"));
    window.setFixedSize(302, 202);
    window.setAlignment(Qt::AlignCenter);
    // The text is laid out before the window is first shown, as the programs
    // lay out theirs; with its fixed size the label would otherwise measure it
    // only when it first paints, after the map that the benchmarks time.
    window.ensurePolished();
    (void)window.sizeHint();
    window.show();
    return app.exec();
}
