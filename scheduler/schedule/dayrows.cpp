/*
 * Text and calendar rules for month files, day rows and memos, written as functions without shared
 * state. Rows are built by untouchedRow and editedRow and taken apart by wholeEntryOfRow, so both
 * sides must agree on the day number, 日 and blank. Lengths are counted in characters, not UTF-16
 * units.
 */
#include "scheduler/schedule/dayrows.h"

namespace kirimo {

int characterCount(QStringView text)
{
    int count = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i, ++count) {
        // Only a complete pair is skipped as one; a lone surrogate counts as a character itself.
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

QString leftCharacters(QStringView text, int count)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (int c = 0; c < count && i < n; ++c) {
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i).toString();
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int fileDayCount(int month)
{
    switch (month) {
    case 2:
        return 29;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int shownDayCount(int year, int month)
{
    // February 2023 shows 28 rows while fileDayCount still gives 29.
    if (month == 2 && !isLeapYear(year))
        return 28;
    return fileDayCount(month);
}

QString untouchedRow(int day) { return QString::number(day) + u'日'; }

QString editedRow(int day, const QString &entry) { return QString::number(day) + QStringLiteral("日 ") + entry; }

// "12日 abc" gives "abc"; each part may be absent. The result points into `row`, which must outlive
// it.
QStringView wholeEntryOfRow(const QString &row)
{
    qsizetype i = 0;
    const qsizetype n = row.size();
    while (i < n && row.at(i) >= u'0' && row.at(i) <= u'9')
        ++i;
    if (i < n && row.at(i) == u'日')
        ++i;
    while (i < n && row.at(i) == u' ')
        ++i;
    return QStringView(row).mid(i);
}

QString entryOfRow(const QString &row) { return leftCharacters(wholeEntryOfRow(row), kEntryMaxChars); }

QStringList monthLines(const std::optional<QStringList> &fileLines, int month)
{
    const int days = fileDayCount(month);
    QStringList lines;
    lines.reserve(days);
    for (int d = 1; d <= days; ++d) {
        // For April, a file of 20 lines is filled up with untouched rows 21 to 30; one of 33 lines
        // keeps its last 3 after the days.
        if (fileLines && d <= fileLines->size())
            lines.append(fileLines->at(d - 1));
        else
            lines.append(untouchedRow(d));
    }
    if (fileLines && fileLines->size() > days)
        lines.append(fileLines->mid(days));
    return lines;
}

QString toBoxText(QString fileText) { return fileText.replace(QChar(u'\r'), kLoneCrInBox); }

QString fromBoxText(QString boxText) { return boxText.replace(kLoneCrInBox, QChar(u'\r')); }

// An empty memo still gives one line, an empty one.
QStringList memoFileLines(const QString &memo) { return fromBoxText(memo).split(u'\n'); }

QString memoFromFileLines(const QStringList &lines) { return toBoxText(lines.join(u'\n')); }

} // namespace kirimo
