// Calendar tables and day arithmetic.
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace trv {
namespace {

// One date, in the order month, day, year that Date also uses, and whether isAcceptedDate should
// take it.
struct DateCase {
  int month, day, year;
  bool accepted;
};

// The cases stand on both sides of each limit: 12-31-1700 fails and 1-1-1701 passes. For 29
// February, 2000 passes because it divides by 400, while 1900 divides only by 100 and fails.
TEST(ValidateDate, AcceptsOnlyRealDatesFrom1701To4000) {
  const DateCase cases[] = {
      {2, 29, 2000, true},  {2, 29, 1900, false}, {2, 29, 1996, true},   {4, 31, 1995, false},
      {1, 1, 1701, true},   {12, 31, 4000, true}, {12, 31, 1700, false}, {1, 1, 4001, false},
      {0, 10, 1990, false}, {13, 1, 1990, false}, {2, 30, 1995, false},  {6, 0, 1995, false},
      {6, 32, 1995, false}, {12, 31, 1999, true}, {2, 28, 1900, true},   {0, 0, 0, false},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(isAcceptedDate({c.month, c.day, c.year}), c.accepted)
        << c.month << "-" << c.day << "-" << c.year;
  }
}

// The text has a fixed width, and dateText does not validate. Short numbers are padded with zeros,
// a year above four digits keeps its last four (12345 gives 2345), and a month of -1 fills its two
// places as it is.
TEST(DateText, IsMonthDayAndYearInTwoTwoAndFourDigits) {
  const std::pair<Date, const char*> cases[] = {
      {{1, 2, 2026}, "01-02-2026"}, {{12, 31, 4000}, "12-31-4000"}, {{7, 4, 1776}, "07-04-1776"},
      {{10, 10, 99}, "10-10-0099"}, {{1, 1, 12345}, "01-01-2345"},  {{-1, 5, 1990}, "-1-05-1990"},
  };
  for (const auto& [date, text] : cases) EXPECT_EQ(dateText(date), text) << text;
}

// Day 0 is 2 January 1600. From 1 January 1600 to 1 January 1701 there are 101 x 365 + 25 leap
// days = 36890 days, hence 36889. Weekdays run from 0 for Sunday to 6 for Saturday, and
// daysBetween gives the same count in either order.
TEST(DayNumber, CountsFromTheSecondOfJanuary1600) {
  EXPECT_EQ(dayNumber({1, 1, 1701}), 36889);
  EXPECT_EQ(dayNumber({12, 31, 4000}), 876946);
  EXPECT_EQ(dayNumber({3, 1, 2000}) - dayNumber({2, 28, 2000}), 2);
  EXPECT_EQ(weekdayOf(dayNumber({1, 1, 1900})), 1);
  EXPECT_EQ(weekdayOf(dayNumber({1, 1, 2000})), 6);
  EXPECT_EQ(daysBetween({6, 9, 1995}, {7, 4, 1776}), daysBetween({7, 4, 1776}, {6, 9, 1995}));
}

// Every accepted date against the standard library's civil calendar, and
// back from its day number (a turning point may lie in 4001).
TEST(DayNumber, AgreesWithAnIndependentCalendarOverTheWholeRange) {
  using namespace std::chrono;
  // The library's date for day 0, so the difference from it is the expected day number.
  const sys_days origin = sys_days{year{1600} / January / 2};
  for (sys_days d = sys_days{year{1701} / January / 1}; d <= sys_days{year{4001} / March / 1};
       d += days{1}) {
    const year_month_day ymd{d};
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const int y = static_cast<int>(ymd.year());
    const int32_t n = dayNumber({m, dd, y});
    ASSERT_EQ(n, (d - origin).count()) << m << "-" << dd << "-" << y;
    ASSERT_EQ(dateOfDayNumber(n), (Date{m, dd, y})) << n;
    // Dates in 4001 must convert both ways but are not accepted as input, so the remaining checks
    // skip them.
    if (y > 4000) continue;
    ASSERT_TRUE(isAcceptedDate({m, dd, y}));
    ASSERT_EQ(weekdayOf(n), static_cast<int>(weekday{d}.c_encoding()));
  }
}

// The date of a day number far outside the accepted years too, where a
// chart or a turning point after it may reach, and before 1600.
TEST(DayNumber, DatesOfDayNumbersFromYear1ToYear9999) {
  using namespace std::chrono;
  const sys_days origin = sys_days{year{1600} / January / 2};
  // Days before the origin have negative numbers, so this covers the conversion below zero as
  // well. Only the way from number to date is tested here.
  for (sys_days d = sys_days{year{1} / January / 1}; d <= sys_days{year{9999} / December / 31};
       d += days{1}) {
    const year_month_day ymd{d};
    const Date expected{static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())),
                        static_cast<int>(ymd.year())};
    ASSERT_EQ(dateOfDayNumber(static_cast<int32_t>((d - origin).count())), expected)
        << expected.month << "-" << expected.day << "-" << expected.year;
  }
}

// Both arguments are changed in place. The weekday is stepped from the value passed in, with 6
// wrapping to 0, and is not worked out from the date.
TEST(AdvanceOneDay, StepsThroughMonthYearAndWeekday) {
  struct StepCase {
    Date from;
    int fromWeekday;
    Date to;
    int toWeekday;
  };
  const StepCase cases[] = {
      {{12, 31, 1999}, 5, {1, 1, 2000}, 6},
      {{2, 28, 2000}, 1, {2, 29, 2000}, 2},
      {{2, 28, 1900}, 3, {3, 1, 1900}, 4},
      {{4, 30, 1995}, 6, {5, 1, 1995}, 0},
  };
  for (const StepCase& c : cases) {
    Date d = c.from;
    int weekday = c.fromWeekday;
    advanceOneDay(d, weekday);
    EXPECT_EQ(d, c.to) << c.from.month << "-" << c.from.day << "-" << c.from.year;
    EXPECT_EQ(weekday, c.toWeekday) << c.from.month << "-" << c.from.day << "-" << c.from.year;
  }
}

// A walk can advance at the top of its loop: the step back first makes the first advance land on
// the start date, here across the end of February.
TEST(AdvanceOneDay, AWalkStartsOnTheStartDateItself) {
  Date d{3, 1, 1995};
  int weekday = 3;
  stepBackForWalk(d, weekday);
  advanceOneDay(d, weekday);
  EXPECT_EQ(d, (Date{3, 1, 1995}));
  EXPECT_EQ(weekday, 3);
}

// The start date counts as day one, so 10 days from 25 December end 9 days later, on 3 January.
TEST(ChartEndDate, FindsTheLastDayOfTheSpan) {
  EXPECT_EQ(chartEndDate({12, 25, 1995}, 10), (Date{1, 3, 1996}));
  EXPECT_EQ(chartEndDate({2, 20, 1996}, 10), (Date{2, 29, 1996}));
  EXPECT_EQ(chartEndDate({6, 9, 1995}, 1), (Date{6, 9, 1995}));
  EXPECT_EQ(chartEndDate({1, 1, 1995}, 365), (Date{12, 31, 1995}));
  EXPECT_EQ(chartEndDate({1, 1, 2000}, 32767), (Date{9, 16, 2089}));
}

// 400 days are slightly over 1.095 years, so rounding would give 1.10; the expected 1.09 shows
// that the further digits are cut off.
TEST(YearsFromDays, TruncatesToTwoDecimals) {
  EXPECT_DOUBLE_EQ(yearsFromDays(12345), 33.79);
  EXPECT_DOUBLE_EQ(yearsFromDays(400), 1.09);
  EXPECT_DOUBLE_EQ(yearsFromDays(1450), 3.97);
  EXPECT_DOUBLE_EQ(yearsFromDays(1451), 3.97);
  EXPECT_DOUBLE_EQ(yearsFromDays(4), 0.01);
  EXPECT_DOUBLE_EQ(yearsFromDays(0), 0);
}

// The tables count from 1, so Sunday is entry 1 here although weekdayOf gives 0 for it. The 334
// days before December are those of a common year, 365 - 31.
TEST(CalendarTables, HoldTheNamesByIndex) {
  const CalendarTables& t = calendarTables();
  EXPECT_EQ(t.monthName[9], "SEPTEMBER");
  EXPECT_EQ(t.monthShort[5], "MAY");
  EXPECT_EQ(t.daysBeforeMonth[12], 334);
  EXPECT_EQ(t.weekdayName[1], "SUNDAY");
  EXPECT_EQ(t.weekdayShort[7], "SAT");
}

}  // namespace
}  // namespace trv
