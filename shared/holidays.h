#pragma once
// Japan's public holidays (国民の祝日) by the law's rules, for marking days in
// the schedule book and the calendar. Nothing here is ever written to a file.
//
// - The holidays of the law as they stood in each year: fixed dates, the
//   "happy Monday" days (the n-th Monday of a month), the vernal and autumnal
//   equinox days, and the dates fixed once for a single year (the imperial
//   ceremonies, the moves of 2020 and 2021).
// - 振替休日: a holiday on a Sunday makes the next day that is no holiday a
//   holiday (from 12 April 1973; before 2007 only the Monday after).
// - 国民の休日: a day that is no holiday between two holidays (from 27
//   December 1985; before 2007 not on a Sunday or a substitute holiday).
// The equinox days come from the usual formula, which matches the days the
// observatory announced for every year since 1900 and holds until 2150;
// years outside 1948..2150 have no holidays here.

#include <QDate>
#include <QString>

namespace kirimo {

// The holiday's name ("元日", "春分の日", "振替休日", "国民の休日"), or an empty
// string on a day that is no public holiday.
QString holidayName(const QDate &date);
inline bool isHoliday(const QDate &date) { return !holidayName(date).isEmpty(); }

// The equinox days of `year` (day of March, day of September); 0 outside
// 1900..2150.
int vernalEquinoxDay(int year);
int autumnalEquinoxDay(int year);

} // namespace kirimo
