#include "shared/ui/notify.h"

#include "shared/ui/longlines.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace kirimo {

namespace {
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}

bool quiet = false;

// The messages held back by holdNotices(), in the order told; none while
// nothing is held.
struct Held {
    bool on = false;
    QStringList messages;
};
Held &held()
{
    static Held h;
    return h;
}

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

// A message's text as the box shows it: a CR alone (a file's line end, say)
// breaks the line, and a word too long for the box may break anywhere.
QString wrappable(const QString &message)
{
    constexpr int kWord = 40;
    QString out;
    out.reserve(message.size() + message.size() / kWord);
    int run = 0;
    for (qsizetype i = 0; i < message.size(); ++i) {
        QChar c = message.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < message.size() && message.at(i + 1) == QLatin1Char('\n'))
                continue;
            c = QLatin1Char('\n');
        }
        run = isWrapPoint(c) ? 0 : run + 1;
        if (run > kWord && !c.isLowSurrogate()) {
            out.append(QChar(0x200B)); // a break opportunity, drawn as nothing
            run = 1;
        }
        out.append(c);
    }
    return out;
}

// Sets the box's text, cut short with "…" where the whole would not fit on
// the screen (its OK button would lie beyond it).
void setFittingText(QMessageBox *box, const QString &text)
{
    const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 48) : QSize(640, 480);
    // More than a screen can show is never laid out.
    constexpr qsizetype kLongest = 4096;
    QString shown = wrappable(text.size() > kLongest ? text.left(kLongest) + QChar(0x2026) : text);
    for (;;) {
        box->setText(shown);
        const QSize want = box->sizeHint();
        if ((want.height() <= room.height() && want.width() <= room.width()) || shown.size() < 16)
            break;
        // The size grows with the text: cut at once to about what the room
        // holds, so that a long text is laid out twice rather than a dozen
        // times (a quarter less each time at the most).
        const double fits =
            std::min(double(room.height()) / qMax(1, want.height()), double(room.width()) / qMax(1, want.width()));
        const qsizetype next = qMin(shown.size() * 3 / 4, qsizetype(double(shown.size()) * fits * 0.9));
        shown = shown.left(qMax<qsizetype>(next, 12)) + QChar(0x2026);
    }
    box->adjustSize();
}

// The messages the open box holds, whole (the box may show them cut short).
QStringList &shownMessages()
{
    static QStringList messages;
    return messages;
}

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
        }
    }
    // Messages that come while one is open are added to it, not lost.
    QStringList &shown = shownMessages();
    if (!box->isVisible())
        shown.clear();
    if (!shown.contains(message)) {
        shown.append(message);
        setFittingText(box, shown.join(QStringLiteral("\n\n")));
    }
    box->show();
    box->raise();
    // Also above what the running handler shows after this.
    QTimer::singleShot(0, box, &raiseNotices);
}
} // namespace

QRect openNoticeGeometry()
{
    const QPointer<QMessageBox> &box = messageBox();
    return box && box->isVisible() ? box->frameGeometry() : QRect();
}

void setNotifySink(std::function<void(const QString &)> s)
{
    sink() = std::move(s);
    quiet = false;
    held() = {};
}

void holdNotices() { held().on = true; }

void releaseNotices()
{
    Held &h = held();
    if (!h.on)
        return;
    const QStringList messages = std::exchange(h.messages, {});
    h.on = false;
    for (const QString &message : messages)
        showMessage(message);
}

void notifyNothingKept(const QString &message)
{
    if (sink()) {
        sink()(message);
    } else if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qUtf8Printable(message));
        // Told during the start-up: shown once the event loop runs, so that
        // it lies above the main window that the start-up ends by showing.
        if (held().on)
            held().messages.append(message);
        else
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
    if (held().on)
        held().messages.append(message);
    else
        showMessage(message);
}

void raiseNotices()
{
    if (QMessageBox *box = messageBox(); box && box->isVisible())
        box->raise();
}

} // namespace kirimo
