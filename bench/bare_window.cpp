// The start-up baseline: the least a Qt Widgets program can do that looks
// like Kirimo from outside, one frameless 302 x 202 window and nothing else.
// bench/startup.sh compares Kirimo's start-up time, memory and idle load
// with this program's and with bare_text_window's (the same with text).

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.setFixedSize(302, 202);
    window.show();
    return app.exec();
}
