#pragma once
// The alarm-time dialog: an hour and a minute set with spinners and a memo;
// OK hands the finished alarm row to whoever opened it and closes.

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

private:
    void accept();

    QLabel *m_kind;
    QLabel *m_hour;
    QLabel *m_minute;
    UpDownControl *m_hourSpin;
    UpDownControl *m_minuteSpin;
    QLineEdit *m_memo;
};

} // namespace kirimo
