#include "notify.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace kirimo {

namespace {
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}
} // namespace

void setNotifySink(std::function<void(const QString &)> s) { sink() = std::move(s); }

void notifyUser(const QString &message)
{
    if (sink()) {
        sink()(message);
        return;
    }
    qWarning("%s", qUtf8Printable(message));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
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

} // namespace kirimo
