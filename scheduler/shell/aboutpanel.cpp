#include "scheduler/shell/aboutpanel.h"

#include "shared/about.h"
#include "shared/help/helplauncher.h"
#include "shared/skinlayout.h"
#include "shared/ui/crlabel.h"
#include "shared/ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>

namespace kirimo {

namespace {
const QString kHelpFile = QStringLiteral("ヘルプ.txt");
constexpr QSize kIconSize(32, 32); // the size a window icon is shown at
} // namespace

AboutPanel::AboutPanel(QWidget *mainWindow, AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(ctx)
{
    m_picture = new QLabel(mainWindow);
    m_picture->setObjectName(QLatin1String(kPicabo));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->hide();
    m_picture->installEventFilter(this);

    m_text = new CrLabel(mainWindow);
    m_text->setObjectName(QLatin1String(kLabAbo));
    m_text->setAutoFillBackground(false);
    m_text->setFont(pGothic(9));
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->hide();
    m_text->installEventFilter(this);
    // Both start at the same corner and the text is the larger: the icon must
    // lie above it, or the text would take the clicks meant for the icon.
    m_picture->raise();
}

void AboutPanel::setIcon(const QIcon &icon) { m_icon = icon; }

void AboutPanel::fillWhenShown() { m_fillPending = true; }

void AboutPanel::fill()
{
    m_fillPending = false;
    const QIcon icon = m_icon.isNull() ? QApplication::windowIcon() : m_icon;
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(icon.actualSize(kIconSize));
    m_picture->setPixmap(pixmap);
    m_picture->resize(pixmap.isNull() ? QSize(0, 0) : pixmap.deviceIndependentSize().toSize());

    m_text->setCrText(aboutText(m_ctx.skin.skinS[Author]));
    m_text->adjustSize();
}

QString AboutPanel::helpFilePath() const { return QDir(m_ctx.shippedFolder).filePath(kHelpFile); }

void AboutPanel::openHelp() { openHelpFile(helpFilePath()); }

bool AboutPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Both are shown with the panel; the first one's show event fills both
    // before either is painted.
    if (m_fillPending && event->type() == QEvent::Show && (watched == m_picture || watched == m_text))
        fill();
    // A click: the button let go over the picture it was pressed on.
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_picture->rect().contains(mouse->position().toPoint()))
            openHelp();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kirimo
