// The start-up baselines: the least a Qt Widgets program can do that looks
// like Kirimo from outside, one frameless 302 x 202 window and nothing else.
// With --text the window also shows one line of Japanese in Kirimo's font:
// every program that draws text pays fontconfig's start and a font file,
// which the textless window never does.
// bench/startup.sh compares Kirimo's start-up time, memory and idle load
// with both.

#include "fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool withText = QCoreApplication::arguments().contains(QStringLiteral("--text"));
    if (withText)
        QApplication::setFont(kirimo::pGothic(9));
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.setFixedSize(302, 202);
    if (withText) {
        auto *line = new QLabel(QStringLiteral("今日の予定はありません"), &window);
        line->move(20, 20);
    }
    window.show();
    return app.exec();
}
