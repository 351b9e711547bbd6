#include "scheduler/schedule/formkarenda.h"

#include "scheduler/common/windowroutines.h"
#include "scheduler/schedule/daylistdelegate.h"
#include "shared/clock.h"
#include "shared/holidays.h"
#include "shared/platform/topmost.h"
#include "shared/ui/fonts.h"
#include "shared/ui/skinneddialog.h"
#include "shared/ui/windowplace.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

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

// A month calendar that puts a dot under the days its window marks.
class MarkedCalendar : public QCalendarWidget
{
public:
    MarkedCalendar(const Formkarenda *owner, QWidget *parent)
        : QCalendarWidget(parent)
        , m_owner(owner)
    {}

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override
    {
        QCalendarWidget::paintCell(painter, rect, date);
        if (!m_owner->isMarked(date))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(date == selectedDate() ? palette().color(QPalette::HighlightedText)
                                                 : QColor(0x3b, 0x82, 0xf6));
        painter->drawEllipse(QPointF(rect.center().x() + 0.5, rect.bottom() - 3.5), 2.0, 2.0);
        painter->restore();
    }

private:
    const Formkarenda *m_owner;
};

QTextCharFormat todayFormat(QTextCharFormat today)
{
    today.setFontWeight(QFont::Bold);
    today.setFontUnderline(true);
    today.setBackground(QColor(255, 232, 150));
    return today;
}

// As calendars are read in Japan: the year before the month ("2026年12月"),
// Sundays red and Saturdays blue, today marked.
void japaneseCustom(QCalendarWidget *calendar)
{
    QTextCharFormat sunday = calendar->weekdayTextFormat(Qt::Sunday);
    sunday.setForeground(sundayColour());
    calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday = calendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(saturdayColour());
    calendar->setWeekdayTextFormat(Qt::Saturday, saturday);

    // The navigation bar's own buttons: the year (with "年") goes before
    // the month. They are the widget's own children, found by name; where
    // a Qt names them otherwise the bar stays as it is.
    auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    auto *year = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *yearEdit = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    auto *layout = bar ? qobject_cast<QBoxLayout *>(bar->layout()) : nullptr;
    if (!month || !year || !yearEdit || !layout)
        return;
    // The year button shows the year box's text, suffix included.
    yearEdit->setSuffix(QStringLiteral("年"));
    year->setText(yearEdit->text());
    const int monthAt = layout->indexOf(month);
    const int yearAt = layout->indexOf(year);
    if (monthAt < 0 || yearAt < 0 || yearAt < monthAt)
        return;
    layout->removeWidget(year);
    layout->insertWidget(monthAt, year);
    layout->removeWidget(month);
    layout->insertWidget(yearAt, month);
}

} // namespace

Formkarenda::Formkarenda(const SkinModel &skin, MarkedDays markedDays, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_markedDays(std::move(markedDays))
    , m_monthView(new MarkedCalendar(this, this))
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
    japaneseCustom(m_monthView);
    connect(m_monthView, &QCalendarWidget::currentPageChanged, this, &Formkarenda::showPage);

    // A graphical check box: looks like a push button, set back after a click.
    m_close->setObjectName(QStringLiteral("Check1"));
    makeSpringBack(m_close);
    m_close->setGeometry(112, 288, 97, 17);
    m_close->setFont(pGothic(9));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes it as the close button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The calendar's own navigation buttons take the skin's button colours
    // as the close button does.
    colourSkinnedWindow(this, {m_close, m_monthView}, {}, skin);
    setAutoFillBackground(true);
    m_close->setAutoFillBackground(true);
}

bool Formkarenda::isMarked(const QDate &date) const
{
    return date.year() == m_markYear && date.month() == m_markMonth && m_marked.test(std::size_t(date.day()));
}

void Formkarenda::showPage(int year, int month)
{
    // Only the page's own month is looked up (one month file and one listing
    // of the folder); painting reads nothing.
    m_markYear = year;
    m_markMonth = month;
    m_marked = m_markedDays ? m_markedDays(year, month) : std::bitset<32>();
    // Holidays of the days the page shows, some of them from the months
    // around it, in the colour of Sundays and named in their tool tips.
    m_monthView->setDateTextFormat(QDate(), QTextCharFormat());
    const QDate first = QDate(year, month, 1).addMonths(-1);
    for (QDate d = first; d.isValid() && d < first.addMonths(3); d = d.addDays(1)) {
        const QString holiday = holidayName(d);
        if (holiday.isEmpty())
            continue;
        QTextCharFormat f = m_monthView->dateTextFormat(d);
        f.setForeground(sundayColour());
        f.setToolTip(holiday);
        m_monthView->setDateTextFormat(d, f);
    }
    const QDate today = currentDateTime().date();
    m_monthView->setDateTextFormat(today, todayFormat(m_monthView->dateTextFormat(today)));
    m_monthView->update();
}

void Formkarenda::load()
{
    m_monthView->setSelectedDate(currentDateTime().date());
    showPage(m_monthView->yearShown(), m_monthView->monthShown());
    centreOnScreen(this);
    show();
    setTopmost(this, true);
    QPointer<Formkarenda> self(this);
    waitMs(10);
    // Closed during the wait: setTopmost would show it again.
    if (self && isVisible())
        setTopmost(this, false);
}

} // namespace kirimo
