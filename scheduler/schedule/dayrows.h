#pragma once
// The schedule book's plain rules: month lengths, day rows and their entries,
// and the line layout of month files and day memo files (their names are the
// data folder's, `monthFileName` and `memoFileName`). No widgets and no disk
// access here, so every rule can be tested on its own.

#include "shared/datafolder.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kirimo {

// An entry holds at most this many characters.
constexpr int kEntryMaxChars = 40;

// Characters as a person counts them: a surrogate pair is one character.
int characterCount(QStringView text);
// The first `count` characters of `text`; a surrogate pair is never split.
QString leftCharacters(QStringView text, int count);

bool isLeapYear(int year);
// Day lines of a month file: 29 for every February, so files stay as they
// have always been written (Februaries of common years keep a 29th line).
int fileDayCount(int month);
// Day rows shown for a month: the calendar's own length, 28 in a common
// year's February.
int shownDayCount(int year, int month);

// "3日": the row of a day nobody has edited.
QString untouchedRow(int day);
// "3日 " followed by the entry: the row once the day has been edited.
QString editedRow(int day, const QString &entry);
// The text after the day number and its "日", leading blanks removed, cut to
// kEntryMaxChars characters.
QString entryOfRow(const QString &row);
// The same, not cut.
QStringView wholeEntryOfRow(const QString &row);

// The lines of a month's file as the schedule book holds them: one row per
// file day line (a missing line becomes the untouched row of its day), then
// every further line of the file unchanged, so a save never drops them.
// A file that does not exist gives the untouched rows.
QStringList monthLines(const std::optional<QStringList> &fileLines, int month);

// A lone CR inside a line (a file edited elsewhere) would become a line break
// in a text box, and the save would then split the line in two. The boxes hold
// it as this private character instead, which is written back as the CR.
inline constexpr QChar kLoneCrInBox = QChar(0xF70D);
QString toBoxText(QString fileText);
QString fromBoxText(QString boxText);

// A memo box holds its lines separated by "\n"; the file holds each line
// ended by CR LF, which means the memo's own separators followed by one
// final CR LF. Lone CRs as toBoxText has them.
QStringList memoFileLines(const QString &memo);
QString memoFromFileLines(const QStringList &lines);

} // namespace kirimo
