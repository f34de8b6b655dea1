// core/: the arithmetic every program shares, pure and without I/O: the
// calendar (this file), the cycles (cycles.h) and their trends (trend.h), the number conventions
// (numbers.h) and code page 437 (cp437.h).
//
// Calendar tables and day arithmetic: month and weekday names, the accepted
// date range (1701-4000), day numbers counted from 2 January 1600, weekdays,
// stepping through days, the end of a span of days and years from days.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace trv {

// The short names of the months (1-12) and the weekdays (1 Sunday to 7
// Saturday), as calendarTables has them too: a walk of days that writes
// one for every day reads them here, with no table to make first.
inline constexpr std::array<std::string_view, 13> kMonthShort = {
    "", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
inline constexpr std::array<std::string_view, 8> kWeekdayShort = {"",    "SUN", "MON", "TUE",
                                                                  "WED", "THU", "FRI", "SAT"};

// Filled once from plain data; all arrays are indexed from 1.
struct CalendarTables {
  std::array<int, 13> daysBeforeMonth{};
  std::array<int, 13> monthLength{};
  std::array<std::string, 13> monthName;
  std::array<std::string, 13> monthShort;
  std::array<std::string, 8> weekdayName;
  std::array<std::string, 8> weekdayShort;
};

const CalendarTables& calendarTables();

// A date of the Gregorian calendar as typed or as the clock gives it: month
// 1-12, day 1-31, a four-digit year; "MM-DD-YYYY" in text.
struct Date {
  int month = 0;
  int day = 0;
  int year = 0;
  bool operator==(const Date&) const = default;
};

// "MM-DD-YYYY".
std::string dateText(const Date& date);

bool isLeapYear(int year);
// The four checks of date validation, without the rejection message.
bool isAcceptedDate(const Date& date);
int32_t dayNumber(const Date& date);
// The date of a day number (the inverse of dayNumber), any year from 1.
Date dateOfDayNumber(int32_t dayNumber);
// 0 = Sunday.
int weekdayOf(int32_t dayNumber);
int weekdayOf(const Date& date);
int32_t daysBetween(const Date& a, const Date& b);
// The next date and its weekday index.
void advanceOneDay(Date& date, int& weekday);
// One day back in day and weekday only, so that the next advanceOneDay gives
// the start date itself.
void stepBackForWalk(Date& date, int& weekday);
Date chartEndDate(const Date& start, int days);
double yearsFromDays(int32_t days);

}  // namespace trv
