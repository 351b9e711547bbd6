/*
 * Lets the user set minutes and a memo, then shows them running down. The window has two layouts,
 * one for setting and one for counting, and startCount() leads from the first to the second. From
 * there a single-shot timer calls takeDueSteps(), which brings the Countdown up to the present
 * time, refreshes the display and arms the timer again. When the count runs out, timeUp() is
 * emitted and the window closes. The count and the timer both take their time from m_time, so they
 * cannot drift apart.
 */
#include "scheduler/alarms/formsunadokei.h"

#include "scheduler/alarms/alarmrow.h"
#include "scheduler/common/appcontext.h"
#include "shared/ui/fonts.h"
#include "shared/ui/skinneddialog.h"
#include "shared/ui/updowncontrol.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

namespace kirimo {

namespace {

constexpr int kWidth = 204;

} // namespace

Formsunadokei::Formsunadokei(const AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_stepTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Formsunadokei"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("砂時計"));
    setFont(pGothic(9));

    // The lambda shares ownership of the clock, which therefore lives as long as m_time holds the
    // lambda.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_time = [steady] { return steady->elapsed(); };
    // Each wait is worked out afresh in armTimer(), so a late timeout shortens the next wait
    // instead of delaying the whole count.
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setTimerType(Qt::PreciseTimer);
    connect(m_stepTimer, &QTimer::timeout, this, &Formsunadokei::takeDueSteps);

    const QFont big = pGothic(18, true);
    m_minutes = caption(this, QStringLiteral("Textsuna(0)"), QStringLiteral("0"), QRect(8, 8, 58, 30));
    m_spin = new UpDownControl(Qt::Vertical, this);
    m_spin->setRange(0, 999);
    m_spin->setObjectName(QStringLiteral("UpDown1"));
    m_spin->setGeometry(68, 9, 17, 28);
    m_spin->setBuddy(m_minutes);
    m_afterCaption = caption(this, QStringLiteral("Label1(0)"), QStringLiteral("分後"), QRect(90, 18, 36, 18));
    // The colon and the seconds lie over the spinner and its caption, and the bar over the memo
    // row. This works because each layout hides the widgets of the other.
    m_colon = caption(this, QStringLiteral("Label1(2)"), QStringLiteral("："), QRect(66, 8, 16, 30));
    m_seconds = caption(this, QStringLiteral("Textsuna(1)"), QStringLiteral("00"), QRect(82, 8, 40, 30));
    for (QLabel *l : {m_minutes, m_seconds, m_colon})
        l->setFont(big);
    m_minutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The proportional full-width colon is narrow; centred, it stands evenly between the numbers.
    m_colon->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(8, 44, kWidth - 16, 14);
    m_bar->setMinimum(0);
    m_bar->setTextVisible(false);
    m_memoCaption = caption(this, QStringLiteral("Label2"), QStringLiteral("メモ"), QRect(8, 50, 30, 18));
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("Text1"));
    m_memo->setGeometry(40, 47, kWidth - 48, 22);
    onEnterAndEscape(
        m_memo, [this] { startCount(); }, [this] { close(); });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Check2"));
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("Check1"));
    for (QPushButton *b : {m_ok, m_stop})
        b->setGeometry(kWidth - 66, 11, 58, 24);

    colourSkinnedWindow(this, {m_ok, m_stop}, {m_afterCaption, m_colon, m_minutes, m_seconds, m_memoCaption}, ctx.skin);

    connect(m_spin, &UpDownControl::valueChanged, this, [this](int v) { m_minutes->setText(QString::number(v)); });
    connect(m_ok, &QPushButton::clicked, this, &Formsunadokei::startCount);
    connect(m_stop, &QPushButton::clicked, this, &Formsunadokei::showSettingState);
    showSettingState();
}

void Formsunadokei::startCount()
{
    if (m_count.isRunning())
        return;
    // The label is what counts here, not the spinner: its text is also what start() gets.
    if (m_minutes->text() == QLatin1String("0")) {
        // Nothing to count: say so where the minutes are set.
        QToolTip::showText(m_minutes->mapToGlobal(QPoint(0, m_minutes->height())),
                           QStringLiteral("分を 1 以上にしてから ＯＫ を押してください"), m_minutes);
        return;
    }
    if (!m_count.start(m_minutes->text().toInt(), m_time()))
        return;
    // The layout goes first because it sets the bar's maximum. For 3 minutes that is 180, and
    // showCount() then sets 179 and 2:59, as start() has already taken one step.
    showCountingState();
    showCount();
    armTimer();
}

void Formsunadokei::takeDueSteps()
{
    // The method is public, so it can be called with no count running; going on would arm the
    // timer again.
    if (!m_count.isRunning())
        return;
    const bool up = m_count.advance(m_time());
    showCount();
    if (up) {
        // Built before showSettingState(), which clears the memo.
        const QString message = hourglassMessage(m_memo->text());
        showSettingState();
        emit timeUp(message);
        close();
        return;
    }
    armTimer();
}

// With a start at 1000 and one step taken, the next step is due at 2000, so at 1016 the wait is
// 984 ms. A due time already past gives 0 and the timer fires on the next pass of the event loop.
void Formsunadokei::armTimer() { m_stepTimer->start(int(qMax<qint64>(0, m_count.nextDueMs() - m_time()))); }

void Formsunadokei::showCount()
{
    m_minutes->setText(m_count.minutesText());
    m_seconds->setText(m_count.secondsText());
    m_bar->setValue(m_count.progressValue());
}

void Formsunadokei::showCountingState()
{
    // The list type is spelled out because the pointers are of different classes, from which the
    // compiler could not deduce one.
    for (QWidget *w : std::initializer_list<QWidget *>{m_ok, m_spin, m_afterCaption, m_memoCaption, m_memo})
        w->hide();
    setOuterHeight(kCountingHeight);
    m_bar->setMaximum(m_count.progressMaximum());
    m_bar->setValue(m_count.progressMaximum());
    for (QWidget *w : std::initializer_list<QWidget *>{m_stop, m_seconds, m_colon, m_bar})
        w->show();
}

void Formsunadokei::showSettingState()
{
    // This is also what the Stop button calls, so the count ends here without timeUp().
    m_count.stop();
    m_stepTimer->stop();
    for (QWidget *w : std::initializer_list<QWidget *>{m_stop, m_seconds, m_colon, m_bar})
        w->hide();
    setOuterHeight(kSettingHeight);
    m_ok->show();
    m_spin->setValue(0);
    // showCount() writes this label without going through the spinner, so it is reset directly
    // too.
    m_minutes->setText(QStringLiteral("0"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_spin, m_afterCaption, m_memoCaption, m_memo})
        w->show();
    m_memo->clear();
    m_seconds->setText(QStringLiteral("00"));
    m_memo->setFocus();
}

void Formsunadokei::setOuterHeight(int outer)
{
    // Kept for showEvent(), which applies the same height again when the frame may be known. With
    // an outer height of 119 and a frame of 30, the inside becomes 89.
    m_outerHeight = outer;
    // The frame is known only once a window manager has framed the window.
    const int frame = qMax(0, frameGeometry().height() - geometry().height());
    setFixedSize(kWidth, qMax(1, outer - frame));
}

void Formsunadokei::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setOuterHeight(m_outerHeight);
    // A window manager may frame the window a little later.
    QTimer::singleShot(100, this, [this] { setOuterHeight(m_outerHeight); });
}

void Formsunadokei::closeEvent(QCloseEvent *event)
{
    // The window is deleted only later, so the timer must not fire in between.
    m_count.stop();
    m_stepTimer->stop();
    event->accept();
}

} // namespace kirimo
