/*
 * Collects an hour, a minute and a memo and emits them as one alarm row. The spinners hold the
 * numbers, their valueChanged signals write them into the labels, and accept() reads the labels.
 * The labels also take the keyboard focus: eventFilter() turns arrow keys into spinner steps and
 * passes digits to typeDigit(), which moves the focus on when a box is full.
 */
#include "scheduler/alarms/formtokei.h"

#include "scheduler/alarms/alarmrow.h"
#include "scheduler/common/appcontext.h"
#include "shared/linebreaks.h"
#include "shared/ui/fonts.h"
#include "shared/ui/skinneddialog.h"
#include "shared/ui/updowncontrol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kirimo {

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    return b;
}

// Hours and minutes go round: past 23 comes 0 again.
UpDownControl *spinner(QWidget *parent, const char *name, int maximum, const QRect &geometry)
{
    auto *s = new UpDownControl(Qt::Vertical, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, maximum);
    s->setWrapping(true);
    s->setGeometry(geometry);
    return s;
}

} // namespace

Formtokei::Formtokei(const AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Formtokei"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("アラーム"));
    setFont(pGothic(9));
    setFixedSize(232, 128);

    const QFont big = pGothic(18, true);
    m_kind = caption(this, "Labala", QString(), QRect(10, 6, 80, 18));
    m_hour = caption(this, "Labji", QStringLiteral("0"), QRect(10, 28, 42, 30));
    m_hourSpin = spinner(this, "UpDji", 23, QRect(54, 29, 17, 28));
    QLabel *hourUnit = caption(this, "Label1", QStringLiteral("時"), QRect(75, 38, 16, 18));
    m_minute = caption(this, "Labfun", QStringLiteral("0"), QRect(96, 28, 42, 30));
    m_minuteSpin = spinner(this, "UpDfu", 59, QRect(140, 29, 17, 28));
    m_hourSpin->setBuddy(m_hour);
    m_minuteSpin->setBuddy(m_minute);
    QLabel *minuteUnit = caption(this, "Label2", QStringLiteral("分"), QRect(161, 38, 16, 18));
    QLabel *memoCaption = caption(this, "Label3", QStringLiteral("メモ"), QRect(10, 70, 30, 18));
    for (QLabel *l : {m_hour, m_minute}) {
        l->setFont(big);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_memo = new QLineEdit(this);
    m_memo->setObjectName(QStringLiteral("Texalamemo"));
    m_memo->setGeometry(42, 67, 180, 22);
    onEnterAndEscape(
        m_memo, [this] { accept(); }, [this] { close(); });
    QPushButton *ok = button(this, "Command1", QStringLiteral("OK"), QRect(92, 97, 62, 24));
    QPushButton *cancel = button(this, "Can", QStringLiteral("Cancel"), QRect(160, 97, 62, 24));

    colourSkinnedWindow(this, {ok, cancel}, {m_hour, m_minute, hourUnit, minuteUnit, memoCaption, m_kind}, ctx.skin);

    // accept() reads only the labels, so without these two connections a changed time would not
    // reach the row.
    connect(m_hourSpin, &UpDownControl::valueChanged, this, [this](int v) { m_hour->setText(QString::number(v)); });
    connect(m_minuteSpin, &UpDownControl::valueChanged, this, [this](int v) { m_minute->setText(QString::number(v)); });
    connect(ok, &QPushButton::clicked, this, &Formtokei::accept);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // The time is typed first: hour, minute, memo, then Enter.
    for (QLabel *l : {m_hour, m_minute}) {
        // A QLabel takes no focus by default and does nothing with digits. The policy lets Tab and
        // clicks reach it, and the filter sees its events first.
        l->setFocusPolicy(Qt::StrongFocus);
        l->installEventFilter(this);
    }
    // focusNextChild() in typeDigit() follows this order too, so a full hour box leads to the
    // minute and a full minute box to the memo.
    setTabOrder(m_hour, m_minute);
    setTabOrder(m_minute, m_memo);
    setTabOrder(m_memo, ok);
    setTabOrder(ok, cancel);
    m_hour->setFocus();
}

bool Formtokei::eventFilter(QObject *watched, QEvent *event)
{
    // The cast gives null for anything that is not a label, and null matches neither box.
    auto *box = qobject_cast<QLabel *>(watched);
    if (box != m_hour && box != m_minute)
        return QWidget::eventFilter(watched, event);
    UpDownControl *spin = box == m_hour ? m_hourSpin : m_minuteSpin;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The box that takes the keys is framed.
        box->setFrameShape(event->type() == QEvent::FocusIn ? QFrame::Box : QFrame::NoFrame);
        // A half-typed number ends when the focus changes. The event itself still goes on to the
        // label.
        m_typed = 0;
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            key->key() == Qt::Key_Up ? spin->stepUp() : spin->stepDown();
            // A step ends the typed number as well: in the minute box 1, Up, 5 gives 5, not 25.
            m_typed = 0;
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        const QString text = key->text();
        // Keys such as Shift have an empty text, so the size is tested before at(0). isDigit()
        // also accepts full-width digits, and digitValue() turns them into 0 to 9.
        if (text.size() == 1 && text.at(0).isDigit()) {
            typeDigit(spin, text.at(0).digitValue());
            return true;
        }
        // Other keys, Tab among them, keep their usual effect.
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// In the hour box (maximum 23) 1 then 5 gives 15 and moves on, and 0 then 7 gives 7. After 2, a 7
// would make 27, so it starts afresh as 7; since 70 is over 23 too, the box counts as full at
// once.
void Formtokei::typeDigit(UpDownControl *spin, int digit)
{
    bool full = false;
    if (m_typed == 1 && spin->value() * 10 + digit <= spin->maximum()) {
        spin->setValue(spin->value() * 10 + digit);
        full = true;
    } else {
        // A first digit, or one that cannot follow the first: it starts afresh.
        spin->setValue(digit);
        m_typed = 1;
        // No second digit can follow (7 hours, 8 minutes): the box is full.
        full = digit * 10 > spin->maximum();
    }
    if (full) {
        m_typed = 0;
        focusNextChild();
    }
}

// The label is the only place the word is kept; accept() reads it back from there.
void Formtokei::setKind(const QString &kindWord) { m_kind->setText(kindWord); }

void Formtokei::accept()
{
    // Both fields are filled before the signal, so a directly connected slot can read them. They
    // go with the window, which is deleted after close().
    beruji = padAlarmHour(m_hour->text());
    berufu = padAlarmMinute(m_minute->text());
    // The memo is the rest of one line of the alarm file.
    emit rowAccepted(buildAlarmRow(m_kind->text(), beruji, berufu, withoutLineBreaks(m_memo->text())));
    close();
}

} // namespace kirimo
