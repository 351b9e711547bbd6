#include "notify.h"

#include "topmost.h"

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

QPointer<QMessageBox> &messageBox()
{
    static QPointer<QMessageBox> box;
    return box;
}

// Where no window manager keeps stay-on-top windows up, a window of ours
// shown after the message (the main window at the end of start-up, a
// notice, a dialog) would cover it: each such window brings the message back
// above it.
class KeepAbove : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || watched == messageBox().data() || !watched->isWidgetType())
            return false;
        const auto *w = static_cast<QWidget *>(watched);
        // Menus, drop-down lists and tool tips are opened by the user over it.
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip)
            QTimer::singleShot(0, this, &raiseNotices);
        return false;
    }
};

void showMessage(const QString &message)
{
    QPointer<QMessageBox> &box = messageBox();
    if (!box) {
        box = new QMessageBox(QMessageBox::Warning, QApplication::applicationName(), QString(), QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        static KeepAbove *keepAbove = nullptr;
        if (!keepAbove) {
            keepAbove = new KeepAbove(qApp);
            qApp->installEventFilter(keepAbove);
            // A window raised into the topmost band shows nothing new.
            keepAboveTopmost(&raiseNotices);
        }
    }
    // Messages that come while one is open are added to it, not lost.
    const QString shown = box->isVisible() ? box->text() : QString();
    if (shown.isEmpty())
        box->setText(message);
    else if (!shown.split(QStringLiteral("\n\n")).contains(message))
        box->setText(shown + QStringLiteral("\n\n") + message);
    box->show();
    box->raise();
    // Also above what the running handler shows after this.
    QTimer::singleShot(0, box, &raiseNotices);
}
} // namespace

void setNotifySink(std::function<void(const QString &)> s)
{
    sink() = std::move(s);
    quiet = false;
}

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

void raiseNotices()
{
    if (QMessageBox *box = messageBox(); box && box->isVisible())
        box->raise();
}

} // namespace kirimo
