// The words of trvl next's text: the line that says the question, the
// heading of its columns and the lines that say no day, or no more days,
// answer it.
#pragma once

#include <array>
#include <string_view>

namespace trv::next_text {

// "Ann Lee, born 1970-01-01: the next 3 critical days from 2026-12-21
// within 366 days": the person's name, kBorn, the birthdate, ": ", the
// question's start, the number of days when more than one, its noun, its
// end, kFrom, the first day, kWithin, the days of the span, kDays.
struct QuestionWords {
  std::string_view start;
  std::string_view one;
  std::string_view several;
  std::string_view end;
};
// By NextQuestion.
inline constexpr std::array<QuestionWords, 5> kQuestions = {{
    {"the next ", "critical day", "critical days", ""},
    {"the next ", "day", "days", " with all three cycles above the median"},
    {"the next ", "day", "days", " with all three cycles below the median"},
    {"the ", "best day", "best days", " (the highest sum of the three percentages)"},
    {"the ", "worst day", "worst days", " (the lowest sum of the three percentages)"},
}};
inline constexpr std::string_view kBorn = ", born ";
inline constexpr std::string_view kFrom = " from ";
inline constexpr std::string_view kWithin = " within ";
inline constexpr std::string_view kDays = " days";

// The columns, each figure right-aligned under its heading; the sum only
// for best and worst.
inline constexpr std::string_view kDateHeading = "DATE        DAY";
inline constexpr std::array<std::string_view, 3> kCycleHeadings = {"PHYSICAL", "EMOTIONAL",
                                                                   "INTELLECTUAL"};
inline constexpr std::string_view kSumHeading = "SUM";
inline constexpr std::string_view kCriticalHeading = "CRITICAL";
inline constexpr std::string_view kColumnGap = "  ";
// The width of the sum's column, for -300.0.
inline constexpr size_t kSumWidth = 6;

inline constexpr std::string_view kNoSuchDay = "No such day.";
inline constexpr std::string_view kNoMoreDays = "No more such days.";

}  // namespace trv::next_text
