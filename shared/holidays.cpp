#include "shared/holidays.h"

#include <cmath>

namespace kirimo {

namespace {

enum class Kind { Fixed, NthMonday, VernalEquinox, AutumnalEquinox };

struct Rule {
    const char16_t *name;
    int month;
    Kind kind;
    int day; // Fixed: day of the month; NthMonday: n
    int from;
    int to; // inclusive; one year for the dates fixed once
};

constexpr int kOpen = 9999;

// The law as amended over the years; a rule holds in the years from..to.
constexpr Rule kRules[] = {
    {u"元日", 1, Kind::Fixed, 1, 1949, kOpen},
    {u"成人の日", 1, Kind::Fixed, 15, 1949, 1999},
    {u"成人の日", 1, Kind::NthMonday, 2, 2000, kOpen},
    {u"建国記念の日", 2, Kind::Fixed, 11, 1967, kOpen},
    {u"昭和天皇の大喪の礼", 2, Kind::Fixed, 24, 1989, 1989},
    {u"天皇誕生日", 2, Kind::Fixed, 23, 2020, kOpen},
    {u"春分の日", 3, Kind::VernalEquinox, 0, 1949, kOpen},
    {u"皇太子明仁親王の結婚の儀", 4, Kind::Fixed, 10, 1959, 1959},
    {u"天皇誕生日", 4, Kind::Fixed, 29, 1949, 1988},
    {u"みどりの日", 4, Kind::Fixed, 29, 1989, 2006},
    {u"昭和の日", 4, Kind::Fixed, 29, 2007, kOpen},
    {u"天皇の即位の日", 5, Kind::Fixed, 1, 2019, 2019},
    {u"憲法記念日", 5, Kind::Fixed, 3, 1949, kOpen},
    {u"みどりの日", 5, Kind::Fixed, 4, 2007, kOpen},
    {u"こどもの日", 5, Kind::Fixed, 5, 1949, kOpen},
    {u"皇太子徳仁親王の結婚の儀", 6, Kind::Fixed, 9, 1993, 1993},
    {u"海の日", 7, Kind::Fixed, 20, 1996, 2002},
    {u"海の日", 7, Kind::NthMonday, 3, 2003, 2019},
    {u"海の日", 7, Kind::Fixed, 23, 2020, 2020},
    {u"海の日", 7, Kind::Fixed, 22, 2021, 2021},
    {u"海の日", 7, Kind::NthMonday, 3, 2022, kOpen},
    {u"スポーツの日", 7, Kind::Fixed, 24, 2020, 2020},
    {u"スポーツの日", 7, Kind::Fixed, 23, 2021, 2021},
    {u"山の日", 8, Kind::Fixed, 11, 2016, 2019},
    {u"山の日", 8, Kind::Fixed, 10, 2020, 2020},
    {u"山の日", 8, Kind::Fixed, 8, 2021, 2021},
    {u"山の日", 8, Kind::Fixed, 11, 2022, kOpen},
    {u"敬老の日", 9, Kind::Fixed, 15, 1966, 2002},
    {u"敬老の日", 9, Kind::NthMonday, 3, 2003, kOpen},
    {u"秋分の日", 9, Kind::AutumnalEquinox, 0, 1948, kOpen},
    {u"体育の日", 10, Kind::Fixed, 10, 1966, 1999},
    {u"体育の日", 10, Kind::NthMonday, 2, 2000, 2019},
    {u"即位礼正殿の儀", 10, Kind::Fixed, 22, 2019, 2019},
    {u"スポーツの日", 10, Kind::NthMonday, 2, 2022, kOpen},
    {u"文化の日", 11, Kind::Fixed, 3, 1948, kOpen},
    {u"即位礼正殿の儀", 11, Kind::Fixed, 12, 1990, 1990},
    {u"勤労感謝の日", 11, Kind::Fixed, 23, 1948, kOpen},
    {u"天皇誕生日", 12, Kind::Fixed, 23, 1989, 2018},
};

constexpr int kFirstYear = 1948;
constexpr int kLastYear = 2150;
// The law took effect on 20 July 1948; the holidays before it that year were not yet holidays.
const QDate kLawInForce(1948, 7, 20);
const QDate kSubstituteFrom(1973, 4, 12);
const QDate kBetweenFrom(1985, 12, 27);
// From 2007 a substitute holiday is the next day that is no holiday, and a day
// between two holidays counts whatever day of the week it is.
constexpr int kAmendment2007 = 2007;

int ruleDay(const Rule &r, int year)
{
    switch (r.kind) {
    case Kind::Fixed:
        return r.day;
    case Kind::NthMonday: {
        const int firstDow = QDate(year, r.month, 1).dayOfWeek(); // 1 = Monday
        return 1 + (8 - firstDow) % 7 + 7 * (r.day - 1);
    }
    case Kind::VernalEquinox:
        return vernalEquinoxDay(year);
    case Kind::AutumnalEquinox:
        return autumnalEquinoxDay(year);
    }
    return 0;
}

// A holiday of the law itself (not a substitute or in-between day).
const char16_t *nationalHoliday(const QDate &date)
{
    // The parts once: each of QDate's works them out from the day number.
    const int year = date.year();
    if (year < kFirstYear || year > kLastYear || date < kLawInForce)
        return nullptr;
    const int month = date.month();
    const int day = date.day();
    for (const Rule &r : kRules) {
        if (r.month == month && year >= r.from && year <= r.to && ruleDay(r, year) == day)
            return r.name;
    }
    return nullptr;
}

bool isSubstitute(const QDate &date)
{
    if (date < kSubstituteFrom || nationalHoliday(date))
        return false;
    if (date.year() < kAmendment2007)
        return date.dayOfWeek() == Qt::Monday && nationalHoliday(date.addDays(-1));
    // Walk back over the holidays just before: one on a Sunday moves here.
    for (QDate d = date.addDays(-1); nationalHoliday(d); d = d.addDays(-1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            return true;
    }
    return false;
}

bool isBetweenHolidays(const QDate &date)
{
    if (date < kBetweenFrom || nationalHoliday(date))
        return false;
    if (!nationalHoliday(date.addDays(-1)) || !nationalHoliday(date.addDays(1)))
        return false;
    if (date.year() < kAmendment2007 && date.dayOfWeek() == Qt::Sunday)
        return false;
    return true;
}

// The usual formula for the days the observatory announces, by era of its constants.
int equinoxDay(int year, double base1900, double base1980, double base2100)
{
    if (year < 1900 || year > kLastYear)
        return 0;
    const int y = year - 1980;
    if (year <= 1979)
        return int(base1900 + 0.242194 * y - (year - 1983) / 4);
    const double base = year <= 2099 ? base1980 : base2100;
    return int(std::floor(base + 0.242194 * y - y / 4));
}

} // namespace

int vernalEquinoxDay(int year) { return equinoxDay(year, 20.8357, 20.8431, 21.8510); }
int autumnalEquinoxDay(int year) { return equinoxDay(year, 23.2588, 23.2488, 24.2488); }

QString holidayName(const QDate &date)
{
    if (!date.isValid())
        return {};
    if (const char16_t *name = nationalHoliday(date))
        return QString::fromUtf16(name);
    if (isSubstitute(date))
        return QStringLiteral("振替休日");
    if (isBetweenHolidays(date))
        return QStringLiteral("国民の休日");
    return {};
}

} // namespace kirimo
