// Calendar tables and day arithmetic.
#include "core/calendar.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace trv {

namespace {

// Read in this order: (days before, length) per month, the full month names,
// the full weekday names (the short ones are in calendar.h).
constexpr std::pair<int, int> kMonthNumbers[12] = {{0, 31},   {31, 28},  {59, 31},  {90, 30},
                                                   {120, 31}, {151, 30}, {181, 31}, {212, 31},
                                                   {243, 30}, {273, 31}, {304, 30}, {334, 31}};
// The month numbers as calendarTables has them, indexed from 1, for the
// arithmetic that looks one up for every day.
constexpr auto kMonthLength = [] {
  // Slot 0 stays zero, so a month from 1 to 12 is its own index.
  std::array<int, 13> length{};
  for (int m = 1; m <= 12; ++m) length[static_cast<size_t>(m)] = kMonthNumbers[m - 1].second;
  return length;
}();
constexpr auto kDaysBeforeMonth = [] {
  std::array<int, 13> before{};
  for (int m = 1; m <= 12; ++m) before[static_cast<size_t>(m)] = kMonthNumbers[m - 1].first;
  return before;
}();
constexpr const char* kMonthNames[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                         "MAY",       "JUNE",     "JULY",     "AUGUST",
                                         "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
constexpr const char* kWeekdayNames[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                          "THURSDAY", "FRIDAY", "SATURDAY"};

CalendarTables loadTables() {
  CalendarTables t;
  for (int m = 1; m <= 12; ++m) {
    t.daysBeforeMonth[m] = kMonthNumbers[m - 1].first;
    t.monthLength[m] = kMonthNumbers[m - 1].second;
    t.monthName[m] = kMonthNames[m - 1];
    t.monthShort[m] = kMonthShort[static_cast<size_t>(m)];
  }
  for (int w = 1; w <= 7; ++w) {
    t.weekdayName[w] = kWeekdayNames[w - 1];
    t.weekdayShort[w] = kWeekdayShort[static_cast<size_t>(w)];
  }
  return t;
}

// Plain division truncates towards zero, so -1 / 4 gives 0; this gives -1, which keeps years
// before 1600 and negative day numbers in the right group.
int32_t floorDiv(int32_t a, int32_t b) {
  int32_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int lengthWithLeapDay(int month, int year) {
  // isAcceptedDate calls this before it knows that the month is good; length 0 then simply fails
  // any day from 1 up instead of reading outside the table.
  if (month < 1 || month > 12) return 0;
  int length = kMonthLength[static_cast<size_t>(month)];
  if (month == 2 && isLeapYear(year)) ++length;
  return length;
}

}  // namespace

const CalendarTables& calendarTables() {
  static const CalendarTables tables = loadTables();
  return tables;
}

std::string dateText(const Date& date) {
  // The remainders keep each field within its printed width, so month 112 shows as 12. They also
  // keep a negative sign, which the digit lambda could not show; such dates take the snprintf
  // branch.
  const int month = date.month % 100;
  const int day = date.day % 100;
  const int year = date.year % 10000;
  char buffer[16];
  if (month < 0 || day < 0 || year < 0) {
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", month, day, year);
    return buffer;
  }
  // Without printf, whose code a short chart would otherwise page in.
  const auto digit = [](int n) { return static_cast<char>('0' + n % 10); };
  return {digit(month / 10),  digit(month),      '-',
          digit(day / 10),    digit(day),        '-',
          digit(year / 1000), digit(year / 100), digit(year / 10),
          digit(year)};
}

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool isAcceptedDate(const Date& date) {
  bool rejected = false;
  rejected |= date.month < 1 || date.month > 12;
  rejected |= date.day < 1 || date.day > 31;
  rejected |= date.year < 1701 || date.year > 4000;
  rejected |= lengthWithLeapDay(date.month, date.year) < date.day;
  return !rejected;
}

// The month must be 1-12, as it indexes the table. a - b + c counts the leap years after 1600 up
// to and including this one, so the year's own leap day is taken off and given back only from
// March on. 2 January 1600 gives 0 - 1 - 1 + 0 + 2 = 0, and 1 March 2000 gives 146156.
int32_t dayNumber(const Date& date) {
  const auto [month, day, year] = date;
  const int32_t y = year - 1600;
  const int32_t a = floorDiv(y, 4);
  const int32_t b = floorDiv(a, 25);
  const int32_t c = floorDiv(y, 400);
  const int32_t leap = isLeapYear(year) ? 1 : 0;
  int32_t n =
      365 * y + (a - b) + (c - leap - 1) + kDaysBeforeMonth[static_cast<size_t>(month)] + day;
  if (month >= 3) n += leap;
  return n;
}

Date dateOfDayNumber(int32_t n) {
  // Counted in whole 400-year eras from 1 March of year 0, so that the leap
  // day ends each year of the count; a charted day asks for it at every
  // turn of a cycle.
  constexpr int64_t kDaysFromMarch0 = 584329;  // to 2 January 1600
  constexpr int64_t kEraDays = 146097;
  const int64_t z = n + kDaysFromMarch0;
  // Rounds down for negative z too, so that dayOfEra stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - (kEraDays - 1)) / kEraDays;
  const int64_t dayOfEra = z - era * kEraDays;
  // Removes the leap days already passed before dividing by 365. Day 1460, the 29 February that
  // ends the fourth year, becomes 1459 and gives year 3; undivided by this correction it would
  // fall into year 4.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / (kEraDays - 1)) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months counted from March as 0, in the 153-day pattern of five months. Day 31 gives 157 / 153
  // = 1, April, and the next line gives 31 - 31 + 1 = day 1.
  const int64_t fromMarch = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * fromMarch + 2) / 5 + 1);
  const auto month = static_cast<int>(fromMarch < 10 ? fromMarch + 3 : fromMarch - 9);
  // January and February close a year that began in March, so they belong to the next calendar
  // year.
  const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {month, day, year};
}

// Day 0 was a Sunday. Flooring keeps earlier days in range: -1 gives -1 + 7 = 6, Saturday.
int weekdayOf(int32_t n) { return n - 7 * floorDiv(n, 7); }

int weekdayOf(const Date& date) { return weekdayOf(dayNumber(date)); }

int32_t daysBetween(const Date& a, const Date& b) { return std::abs(dayNumber(a) - dayNumber(b)); }

void advanceOneDay(Date& date, int& weekday) {
  ++date.day;
  ++weekday;
  const int leap = (date.month == 2 && isLeapYear(date.year)) ? 1 : 0;
  if (kMonthLength[static_cast<size_t>(date.month)] + leap < date.day) {
    ++date.month;
    date.day = 1;
  }
  // Runs after the month length was looked up, so 13 never reaches the table within this call.
  if (date.month == 13) {
    date.month = 1;
    ++date.year;
  }
  if (weekday == 7) weekday = 0;
}

// The first of a month becomes day 0 and a Sunday becomes -1; the pair is only a starting point
// for advanceOneDay, not a date to show.
void stepBackForWalk(Date& date, int& weekday) {
  --date.day;
  --weekday;
}

Date chartEndDate(const Date& start, int days) {
  int month = start.month;
  // The start day counts as the first of the span, and d is measured from the start of the current
  // month. From 30 January, 5 days give d = 34; less 31 that leaves 3 February.
  int d = days + start.day - 1;
  int year = start.year;
  for (;;) {
    int leap = 0;
    // The year turns before the leap test, so a February reached later is judged by its own year.
    if (month > 12) {
      month = 1;
      ++year;
    }
    if (month == 2 && isLeapYear(year)) leap = 1;
    const int length = kMonthLength[static_cast<size_t>(month)] + leap;
    if (length >= d) break;
    d -= length;
    ++month;
  }
  return {month, d, year};
}

double yearsFromDays(int32_t days) {
  // Short spans use 365 so that 730 days give exactly 2.00; 365.25 would give 1.99. The result is
  // cut to hundredths, not rounded.
  const double perYear = days > 1450 ? 365.25 : 365.0;
  return std::floor(static_cast<double>(days) * 100.0 / perYear) / 100.0;
}

}  // namespace trv
