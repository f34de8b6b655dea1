// trvl next: the days of a span that answer a question about a person's
// cycles, found and written as text and as JSON.
// - critical: a day on which a cycle crosses its median, as the chart marks
//   it (E* P+ I+ P- I-);
// - high, low: all three cycles above, or all three below, the median
//   (their percentages, in tenths as the data give them, all above or all
//   below 0);
// - best, worst: the days of the highest, or the lowest, sum of the three
//   percentages in tenths, of days that tie the earlier ones.
// Days before the birthdate have no cycles and answer nothing. The days
// answer in their order, best and worst too.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/byte_output.h"
#include "formats/data_walk.h"

namespace trv {

enum class NextQuestion { Critical, High, Low, Best, Worst };
// The questions by name, in the order of NextQuestion.
inline constexpr std::array<std::string_view, 5> kNextQuestions = {"critical", "high", "low",
                                                                   "best", "worst"};

struct NextRequest {
  DataPerson person;
  NextQuestion question = NextQuestion::Critical;
  Date from;
  int count = 1;     // the most days to answer with
  int within = 366;  // the days of the span, from the first on
};

// The days that answer, as days after the first day of the span (0 for
// the first day), at most count of them, in their order.
std::vector<int32_t> nextDays(const NextRequest& request);

// A line that says the question, a heading and a line for each day (its
// date, weekday, the three percentages, for best and worst their sum, and
// its critical marks as printed), then, when fewer days answer than were
// asked for, a line that says so.
void writeNextText(const NextRequest& request, ByteWriter& out);
// {"schema", "person", "question", "from", "to" (the last day of the
// span), "count" (the days asked for), "days": [a chart day a line]}.
void writeNextJson(const NextRequest& request, ByteWriter& out);

}  // namespace trv
