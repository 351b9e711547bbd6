#pragma once
// The alarm row: the whole alarm is its text, read by character position.
//   1-2 kind word, 3 U+3000, 4-5 hour right-aligned, 6 ":", 7-8 minute,
//   9 U+3000, 10.. memo.
// A row that does not follow this layout is kept and shown but never due.

#include <QString>
#include <QStringList>

namespace kirimo {

inline constexpr QChar kIdeographicSpace = QChar(0x3000);

// The nine kind words, in the order of the menu items ala1..ala9.
const QStringList &alarmKindWords();
// "一回" for ala1, "毎日" for ala2, "月曜" for ala3 ... "日曜" for ala9.
QString kindWordForMenuItem(int item);

// A row of the kind "一回", removed once it has rung.
bool isOneTimeRow(const QString &row);

// What the due tests read out of a row.
struct AlarmRowTime {
    bool valid = false;  // the row can ever be due
    int minuteOfDay = 0; // 0..1439
    quint8 weekdays = 0; // bit n set: due on weekday number n (1..7)
};

// The kind word must be one of the nine; characters 4-8 with their leading
// blanks removed, followed by ":00", must be a time as "H:mm:ss" writes it
// (hour without a leading zero, two-digit minute).
AlarmRowTime parseAlarmRow(const QString &row);

// The hour and minute fields as the dialog pads them: an hour of 9 or less
// gets one blank in front, a minute of 9 or less a "0".
QString padAlarmHour(const QString &hourText);
QString padAlarmMinute(const QString &minuteText);

// kind, U+3000, hour field, ":", minute field, U+3000, memo.
QString buildAlarmRow(const QString &kindWord, const QString &hourField, const QString &minuteField,
                      const QString &memo);

// "★" + the first nine characters + "★" + CR CR + the rest from character 10.
QString alarmMessage(const QString &row);
// The bell message of an alarm that rings `lateMinutes` late (caught up after
// a suspend): "（12分遅れ）" at the end of its first line; unchanged under a minute.
QString lateAlarmMessage(const QString &message, qint64 lateMinutes);
// The hourglass's bell message.
QString hourglassMessage(const QString &memo);
// The start-up notice; empty when the entry holds nothing but leading blanks.
QString noticeMessage(const QString &entryText);

} // namespace kirimo
