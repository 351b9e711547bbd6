// Wayland through Qt's wayland plugin; X11 through xcb. Qt takes a list of
// platforms in QT_QPA_PLATFORM and uses the first that starts.

#include "shared/platform/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace kirimo {

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Set on a window once its owner is decided, at its first show.
constexpr char kOwnerDecided[] = "kirimoOwnerDecided";
// Set on a window's handle whose transient parent we gave.
constexpr char kPlacedByOwner[] = "kirimoPlacedByOwner";

// Whether `window` is `of` or lies above it through transient parents.
bool ownedBy(const QWindow *window, const QWindow *of)
{
    for (const QWindow *w = window; w; w = w->transientParent()) {
        if (w == of)
            return true;
    }
    return false;
}

class PlaceByOwner : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        QWindow *handle = w->windowHandle();
        if (!w->isWindow() || !handle)
            return false;
        // A minimise is a spontaneous hide and takes nothing down.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // Qt's Wayland client closes every window whose transient parent
            // it takes down: a message opened over a notice would go with
            // the notice, a main window given one would end the program.
            // What we placed over this window stands alone from now on.
            const QWindowList windows = QGuiApplication::topLevelWindows();
            for (QWindow *child : windows) {
                if (child->transientParent() == handle && child->property(kPlacedByOwner).toBool())
                    child->setTransientParent(nullptr);
            }
            return false;
        }
        if (event->type() != QEvent::Show)
            return false;
        // Only a window opening: neither its showing again (from the tray,
        // say) nor the show Qt sends when the compositor brings a minimised
        // window back, when whatever is active then would become its owner.
        if (event->spontaneous() || w->property(kOwnerDecided).toBool())
            return false;
        const Qt::WindowType type = w->windowType();
        if (w->parentWidget() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            return false;
        // The show event comes before the window is mapped: its parent is
        // given with it. Never one that lies above this window itself.
        QWidget *owner = QApplication::activeWindow();
        QWindow *ownerHandle = owner && owner != w ? owner->windowHandle() : nullptr;
        const bool placed = ownerHandle && !handle->transientParent() && !ownedBy(ownerHandle, handle);
        if (placed) {
            handle->setTransientParent(ownerHandle);
            handle->setProperty(kPlacedByOwner, true);
        }
        w->setProperty(kOwnerDecided, true);
        return false;
    }
};

// The caption and the close button above a frameless dialog; a press on it
// hands the window to the compositor's move.
class TitleStrip : public QWidget
{
public:
    static constexpr int kHeight = 26;

    explicit TitleStrip(QWidget *dialog)
        : QWidget(dialog)
        , m_dialog(dialog)
    {
        setObjectName(QStringLiteral("TitleStrip"));
        auto *caption = new QLabel(dialog->windowTitle(), this);
        caption->setObjectName(QStringLiteral("TitleCaption"));
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("TitleClose"));
        close->setText(QStringLiteral("✕"));
        close->setAutoRaise(true);
        close->setToolTip(QStringLiteral("閉じる"));
        connect(close, &QToolButton::clicked, dialog, &QWidget::close);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 2, 0);
        row->addWidget(caption, 1);
        row->addWidget(close);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            setGeometry(0, 0, m_dialog->width(), kHeight);
        return false;
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_dialog->windowHandle())
            m_dialog->windowHandle()->startSystemMove();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window).darker(108));
    }

private:
    QWidget *m_dialog;
};

// A thin frame around the frameless dialog, drawn over its edge.
class Frame : public QWidget
{
public:
    explicit Frame(QWidget *dialog)
        : QWidget(dialog)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            setGeometry(static_cast<QWidget *>(watched)->rect());
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

void onlyCloseButton(QWidget *dialog)
{
    if (!onWayland() || !dialog)
        return;
    // Alone: beside the customising hints Qt keeps its own frame.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (QLayout *layout = dialog->layout()) {
        QMargins m = layout->contentsMargins();
        m.setTop(m.top() + TitleStrip::kHeight);
        layout->setContentsMargins(m);
    }
    new TitleStrip(dialog);
    new Frame(dialog);
}

void chooseWindowSystem()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM").trimmed();
    if (asked == "wayland" || asked == "wayland-egl") {
        qputenv("QT_QPA_PLATFORM", asked + ";xcb");
        return;
    }
    // Qt itself chooses Wayland in a Wayland session (except on GNOME, where
    // it keeps X11), then with no way back.
    if (asked.isEmpty() && qgetenv("XDG_SESSION_TYPE") == "wayland") {
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toLower() + qgetenv("XDG_SESSION_DESKTOP").toLower();
        if (!desktop.contains("gnome"))
            qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    }
}

void placeWindowsByOwner()
{
    if (onWayland())
        qApp->installEventFilter(new PlaceByOwner(qApp));
}

} // namespace kirimo
