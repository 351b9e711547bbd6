#include "notify.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace kirimo {

namespace {
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}

bool quiet = false;
} // namespace

void setNotifySink(std::function<void(const QString &)> s)
{
    sink() = std::move(s);
    quiet = false;
}

namespace {
void showMessage(const QString &message)
{
    static QPointer<QMessageBox> box;
    if (!box) {
        box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kirimo"), QString(), QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    box->setText(message);
    box->show();
    box->raise();
}
} // namespace

void notifyNothingKept(const QString &message)
{
    if (sink()) {
        sink()(message);
    } else if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qUtf8Printable(message));
        // Told during the start-up: shown once the event loop runs, so that
        // it lies above the main window that the start-up ends by showing.
        QTimer::singleShot(0, qApp, [message] { showMessage(message); });
    }
    quiet = true;
}

void notifyUser(const QString &message)
{
    if (quiet) {
        qWarning("%s", qUtf8Printable(message));
        return;
    }
    if (sink()) {
        sink()(message);
        return;
    }
    qWarning("%s", qUtf8Printable(message));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    showMessage(message);
}

} // namespace kirimo
