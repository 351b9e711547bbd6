#pragma once
// The hourglass: whole minutes counted down on a timer, then the bell.
// Stop, or closing the window, ends the count without the bell.

#include "scheduler/alarms/countdown.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kirimo {

class UpDownControl;
struct AppContext;

class Formsunadokei : public QWidget
{
    Q_OBJECT
public:
    // Outer heights (1785 and 1440 twips at 15 twips a pixel).
    static constexpr int kSettingHeight = 119;
    static constexpr int kCountingHeight = 96;

    explicit Formsunadokei(const AppContext &ctx, QWidget *parent = nullptr);

    // Monotonic milliseconds; a steady clock unless a test sets its own.
    void setTimeSource(std::function<qint64()> source) { m_time = std::move(source); }
    // The step timer's work: take every step that is due, ring when time is up.
    void takeDueSteps();

    bool isCounting() const { return m_count.isRunning(); }

signals:
    void timeUp(const QString &bellMessage);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void startCount();
    void showSettingState();
    void showCountingState();
    void showCount();
    void setOuterHeight(int outer);
    void armTimer();

    Countdown m_count;
    std::function<qint64()> m_time;
    QTimer *m_stepTimer;
    int m_outerHeight = kSettingHeight;

    QLabel *m_minutes;
    QLabel *m_seconds;
    QLabel *m_afterCaption;
    QLabel *m_colon;
    QLabel *m_memoCaption;
    UpDownControl *m_spin;
    QProgressBar *m_bar;
    QLineEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_stop;
};

} // namespace kirimo
