// The start-up floor of a program that shows text: the bare frameless window
// with one line of Japanese in the installed Japanese family, named directly.
// Every program that draws text pays fontconfig's start and one font file;
// the textless bare window never does. Nothing of the programs' own font
// set-up is in it, so that what that set-up costs shows against this floor.

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(9);
    QApplication::setFont(font);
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
