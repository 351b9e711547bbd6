#pragma once
// The alarm-time dialog: an hour and a minute set with spinners, the wheel or
// typed digits, and a memo; OK hands the finished alarm row to whoever opened
// it and closes.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kirimo {

class UpDownControl;
struct AppContext;

class Formtokei : public QWidget
{
    Q_OBJECT
public:
    explicit Formtokei(const AppContext &ctx, QWidget *parent = nullptr);

    // The kind word of the alarm being made; time and memo stay as they are.
    void setKind(const QString &kindWord);

    // The hour and minute fields of the last row built by OK.
    QString beruji;
    QString berufu;

signals:
    void rowAccepted(const QString &row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept();
    // A digit typed into the hour or minute box: two fill the box and move on.
    void typeDigit(UpDownControl *spin, int digit);

    QLabel *m_kind;
    QLabel *m_hour;
    QLabel *m_minute;
    UpDownControl *m_hourSpin;
    UpDownControl *m_minuteSpin;
    QLineEdit *m_memo;
    // Digits typed into the focused box since it took the focus.
    int m_typed = 0;
};

} // namespace kirimo
