/*
 * Reads and writes alarms as text by character position and builds the messages for bell and
 * notice. The table kKinds is the base: its order gives the menu words, its weekday numbers give
 * the mask in AlarmRowTime, and its first entry marks one-time rows. Alarm, hourglass and notice
 * messages share one shape, a starred heading, an empty line and the text, with CR as line break,
 * so lateAlarmMessage() can find the end of the heading at the first CR.
 */
#include "scheduler/alarms/alarmrow.h"

namespace kirimo {

namespace {

const QChar kCr = QChar(u'\r');

// ASCII only: QChar::isDigit() would also accept full-width digits, for which digit() gives wrong
// values.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
int digit(QChar c) { return c.unicode() - u'0'; }

// The nine kinds in the order of the menu items ala1..ala9, each with the
// weekday number it is due on (Sunday 1 ... Saturday 7; 0: every day, which
// the one-time alarm is too until it rings).
struct Kind {
    const char16_t *word;
    int weekday;
};
constexpr Kind kKinds[] = {
    {u"一回", 0}, {u"毎日", 0}, {u"月曜", 2}, {u"火曜", 3}, {u"水曜", 4},
    {u"木曜", 5}, {u"金曜", 6}, {u"土曜", 7}, {u"日曜", 1},
};

// Bit mask of the weekday numbers on which a kind word is due; 0 for no kind word.
quint8 weekdaysOfKind(QStringView kind)
{
    // AlarmSchedule::parse() compares with this same value to recognise a daily row. A weekday
    // kind sets one bit: 月曜 has number 2 and gives 4.
    constexpr quint8 everyDay = 0xFE; // bits 1..7
    for (const Kind &k : kKinds) {
        if (kind == QStringView(k.word))
            return k.weekday == 0 ? everyDay : quint8(1u << k.weekday);
    }
    return 0;
}

} // namespace

const QStringList &alarmKindWords()
{
    static const QStringList words = [] {
        QStringList w;
        for (const Kind &k : kKinds)
            w.append(QString::fromUtf16(k.word));
        return w;
    }();
    return words;
}

// Looks at the start alone, so two characters are enough and a row with an unreadable time counts
// too.
bool isOneTimeRow(const QString &row) { return row.startsWith(QStringView(kKinds[0].word)); }

QString kindWordForMenuItem(int item)
{
    const QStringList &words = alarmKindWords();
    // Items count from 1; a number outside the table gives an empty string.
    return item >= 1 && item <= words.size() ? words.at(item - 1) : QString();
}

// A failed parse may already have filled weekdays, so callers must look at valid first.
AlarmRowTime parseAlarmRow(const QString &row)
{
    AlarmRowTime t;
    if (row.size() < 2)
        return t;
    t.weekdays = weekdaysOfKind(QStringView(row).left(2));
    if (!t.weekdays)
        return t;
    QStringView time = QStringView(row).mid(3, 5);
    while (!time.isEmpty() && time.front() == QLatin1Char(' '))
        time = time.mid(1);
    int hour;
    if (time.size() == 4 && isAsciiDigit(time[0])) {
        hour = digit(time[0]);
    } else if (time.size() == 5 && (time[0] == QLatin1Char('1') || time[0] == QLatin1Char('2'))
               && isAsciiDigit(time[1])) {
        // A first digit of 0 never gets here, so "09:05" is refused; 24 to 29 do get here and fail
        // the range test below.
        hour = digit(time[0]) * 10 + digit(time[1]);
        // Dropping the tens digit turns "12:30" into "2:30", so one minute test serves both
        // lengths.
        time = time.mid(1);
    } else {
        return t;
    }
    // time is now "h:mm"
    if (time[1] != QLatin1Char(':') || !isAsciiDigit(time[2]) || !isAsciiDigit(time[3]))
        return t;
    const int minute = digit(time[2]) * 10 + digit(time[3]);
    if (hour > 23 || minute > 59)
        return t;
    t.minuteOfDay = hour * 60 + minute;
    t.valid = true;
    return t;
}

QString padAlarmHour(const QString &hourText)
{
    // "9" becomes " 9" and "12" stays. Text that is no number counts as 0 and gets the blank.
    return hourText.trimmed().toInt() > 9 ? hourText : QLatin1Char(' ') + hourText;
}

QString padAlarmMinute(const QString &minuteText)
{
    return minuteText.trimmed().toInt() > 9 ? minuteText : QLatin1Char('0') + minuteText;
}

QString buildAlarmRow(const QString &kindWord, const QString &hourField, const QString &minuteField,
                      const QString &memo)
{
    // Neither pads nor checks: both fields must already be two characters wide, or parseAlarmRow()
    // will look in the wrong places.
    return kindWord + kIdeographicSpace + hourField + QLatin1Char(':') + minuteField + kIdeographicSpace + memo;
}

QString alarmMessage(const QString &row)
{
    // A row of nine characters or fewer goes whole into the heading and leaves the memo empty.
    return QStringLiteral("★") + row.left(9) + QStringLiteral("★") + kCr + kCr + row.mid(9);
}

QString lateAlarmMessage(const QString &message, qint64 lateMinutes)
{
    if (lateMinutes < 1)
        return message;
    const QString late = QStringLiteral("（%1分遅れ）").arg(lateMinutes);
    const qsizetype lineEnd = message.indexOf(kCr);
    QString out = message;
    return lineEnd < 0 ? out + late : out.insert(lineEnd, late);
}

QString hourglassMessage(const QString &memo) { return QStringLiteral("★砂時計★") + kCr + kCr + memo; }

QString noticeMessage(const QString &entryText)
{
    qsizetype i = 0;
    // Blanks are only skipped for the test; the message keeps them. An empty entry also ends in
    // the empty result.
    while (i < entryText.size() && entryText.at(i) == QLatin1Char(' '))
        ++i;
    if (i == entryText.size())
        return QString();
    return QStringLiteral("★今日の予定★") + kCr + kCr + entryText;
}

} // namespace kirimo
