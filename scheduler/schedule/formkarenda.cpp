#include "formkarenda.h"

#include "clock.h"
#include "fonts.h"
#include "skinneddialog.h"
#include "windowroutines.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace kirimo {

namespace {

QIcon calendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
    p.setPen(QColor(90, 90, 90));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.drawPoint(x, y);
    return QIcon(pm);
}

} // namespace

Formkarenda::Formkarenda(const SkinModel &skin, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_monthView(new QCalendarWidget(this))
    , m_close(new QPushButton(QStringLiteral("close"), this))
{
    setObjectName(QStringLiteral("Formkarenda"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("カレンダー"));
    setWindowIcon(calendarIcon());
    // The client area: the old window's outer size could not hold its own
    // close button below a title bar, so the whole size is inside the frame.
    setFixedSize(317, 314);

    m_monthView->setObjectName(QStringLiteral("MonthView1"));
    m_monthView->setGeometry(0, 0, 316, 278);
    // A Japanese month calendar, as the system's own: month and weekday names
    // in Japanese, weeks from Sunday, no week numbers.
    m_monthView->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    m_monthView->setFirstDayOfWeek(Qt::Sunday);
    m_monthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    // A graphical check box: looks like a push button, set back after a click.
    m_close->setObjectName(QStringLiteral("Check1"));
    makeSpringBack(m_close);
    m_close->setGeometry(112, 288, 97, 17);
    m_close->setFont(pGothic(9));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // The calendar's own navigation buttons take the skin's button colours
    // as the close button does.
    colourSkinnedWindow(this, {m_close, m_monthView}, {}, skin);
    setAutoFillBackground(true);
    m_close->setAutoFillBackground(true);
}

void Formkarenda::load()
{
    m_monthView->setSelectedDate(currentDateTime().date());
    centreOnScreen(this);
    show();
    setTopmost(this, 1);
    QPointer<Formkarenda> self(this);
    waitMs(10);
    // Closed during the wait: setTopmost would show it again.
    if (self && isVisible())
        setTopmost(this, 0);
}

} // namespace kirimo
