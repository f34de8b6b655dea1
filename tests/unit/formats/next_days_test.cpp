// trvl next's days against a model of the cycles worked out here from the
// calendar of the standard library and the crossings as the chart marks
// them: critical days, all three cycles above or below the median, the best
// and worst sums, for persons and first days around the crossings and the
// birthdate; the text as written, and the JSON's members (its schema is
// held against the real trvl's documents in tests/schemas/).
#include "formats/next_days.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

namespace trv {
namespace {

using namespace std::chrono;

sys_days civil(const Date& date) { return sys_days{year{date.year} / date.month / date.day}; }

// The model: a day count's cycle in tenths of a percent, and whether the
// chart marks a crossing of one cycle on it (P+ and P- at 0 and 11 days
// into the 23-day cycle, E* at 0 and 14 of 28, I+ and I- at 0 and 16 of 33).
int tenths(int64_t d, int period) {
  const double r = static_cast<double>(d % period);
  return static_cast<int>(std::lround(1000.0 * std::sin(2.0 * std::numbers::pi * r / period)));
}
bool critical(int64_t d) {
  return d % 23 == 0 || d % 23 == 11 || d % 28 == 0 || d % 28 == 14 || d % 33 == 0 || d % 33 == 16;
}

std::vector<int32_t> modelDays(const NextRequest& r) {
  const int64_t first = (civil(r.from) - civil(r.person.birthdate)).count();
  struct Day {
    int32_t offset;
    int sum;
  };
  std::vector<Day> lived;
  std::vector<int32_t> days;
  for (int32_t k = 0; k < r.within; ++k) {
    const int64_t d = first + k;
    if (d < 0) continue;
    const int p = tenths(d, 23), e = tenths(d, 28), i = tenths(d, 33);
    lived.push_back({k, p + e + i});
    const bool answers = r.question == NextQuestion::Critical ? critical(d)
                         : r.question == NextQuestion::High   ? p > 0 && e > 0 && i > 0
                         : r.question == NextQuestion::Low    ? p < 0 && e < 0 && i < 0
                                                              : false;
    if (answers && days.size() < static_cast<size_t>(r.count)) days.push_back(k);
  }
  if (r.question != NextQuestion::Best && r.question != NextQuestion::Worst) return days;
  const bool best = r.question == NextQuestion::Best;
  std::stable_sort(lived.begin(), lived.end(), [&](const Day& a, const Day& b) {
    return best ? a.sum > b.sum : a.sum < b.sum;
  });
  for (size_t k = 0; k < lived.size() && k < static_cast<size_t>(r.count); ++k) {
    days.push_back(lived[k].offset);
  }
  std::sort(days.begin(), days.end());
  return days;
}

NextRequest request(Date birth, Date from, NextQuestion question, int count = 1, int within = 366) {
  return {{"Ann Lee", birth}, question, from, count, within};
}

TEST(NextDays, AgreeWithTheModelAroundTheCrossings) {
  // Persons, and first days just before, on and after their crossings: born
  // 1995-06-09, the 20th is day 11 (P-), the 23rd day 14 (E*), the 25th day
  // 16 (I-); 1972-07-11 is day 10717 of a birth on 1943-03-09.
  const std::pair<Date, Date> persons[] = {
      {{6, 9, 1995}, {6, 9, 1995}},   {{6, 9, 1995}, {6, 10, 1995}},
      {{6, 9, 1995}, {6, 20, 1995}},  {{6, 9, 1995}, {6, 21, 1995}},
      {{6, 9, 1995}, {6, 23, 1995}},  {{6, 9, 1995}, {6, 25, 1995}},
      {{6, 9, 1995}, {5, 30, 1995}},  // before the birth
      {{3, 9, 1943}, {7, 11, 1972}},  {{1, 1, 1970}, {12, 21, 2026}},
      {{2, 29, 2000}, {2, 28, 2001}}, {{7, 4, 1776}, {12, 31, 3999}},
      {{1, 1, 1701}, {1, 1, 1701}},
  };
  for (const auto& [birth, from] : persons) {
    for (int q = 0; q < 5; ++q) {
      for (const auto& [count, within] : {std::pair{1, 366}, {4, 366}, {3, 20}, {40, 60}}) {
        const NextRequest r = request(birth, from, static_cast<NextQuestion>(q), count, within);
        EXPECT_EQ(nextDays(r), modelDays(r)) << dateText(birth) << " from " << dateText(from) << " "
                                             << kNextQuestions[q] << " " << count << "/" << within;
      }
    }
  }
}

TEST(NextDays, EdgesOfTheSpanAndOfTheBirth) {
  // Born on the first day: that day is critical in all three cycles.
  EXPECT_EQ(nextDays(request({6, 9, 1995}, {6, 9, 1995}, NextQuestion::Critical, 2)),
            (std::vector<int32_t>{0, 11}));
  // The span ends the day before the next crossing, or on it.
  EXPECT_TRUE(
      nextDays(request({6, 9, 1995}, {6, 10, 1995}, NextQuestion::Critical, 1, 10)).empty());
  EXPECT_EQ(nextDays(request({6, 9, 1995}, {6, 10, 1995}, NextQuestion::Critical, 1, 11)),
            (std::vector<int32_t>{10}));
  // A span wholly before the birth answers nothing, not even best.
  for (NextQuestion q : {NextQuestion::Critical, NextQuestion::Best, NextQuestion::Worst}) {
    EXPECT_TRUE(nextDays(request({6, 9, 1995}, {1, 1, 1995}, q, 5, 100)).empty());
  }
  // More days asked for than the span has: each day once.
  EXPECT_EQ(nextDays(request({6, 9, 1995}, {6, 9, 1995}, NextQuestion::Best, 50, 3)).size(), 3u);
}

TEST(NextText, SaysTheQuestionAndALineADay) {
  const auto write = [](const NextRequest& r) {
    StringSink sink;
    ByteWriter out(sink);
    writeNextText(r, out);
    out.flush();
    return sink.take();
  };
  // Day 0: every cycle at 0; day 11: P 100 sin(2 pi 11/23) = 13.6, E 62.3,
  // I 86.6.
  EXPECT_EQ(write(request({6, 9, 1995}, {6, 9, 1995}, NextQuestion::Critical, 2)),
            "Ann Lee, born 1995-06-09: the next 2 critical days from 1995-06-09 within 366 days\n"
            "DATE        DAY  PHYSICAL  EMOTIONAL  INTELLECTUAL  CRITICAL\n"
            "1995-06-09  FRI       0.0        0.0           0.0  E* P+ I+\n"
            "1995-06-20  TUE      13.6       62.3          86.6  P-\n");
  // Day 10717 of 1943-03-09: 22 days into P, -27.0; 21 into E, -100.0; 25
  // into I, -99.9.
  EXPECT_EQ(write(request({3, 9, 1943}, {7, 11, 1972}, NextQuestion::Worst, 1, 1)),
            "Ann Lee, born 1943-03-09: the worst day (the lowest sum of the three percentages) "
            "from 1972-07-11 within 1 days\n"
            "DATE        DAY  PHYSICAL  EMOTIONAL  INTELLECTUAL     SUM  CRITICAL\n"
            "1972-07-11  TUE     -27.0     -100.0         -99.9  -226.9\n");
  EXPECT_EQ(write(request({6, 9, 1995}, {6, 10, 1995}, NextQuestion::High, 1, 2)),
            "Ann Lee, born 1995-06-09: the next day with all three cycles above the median from "
            "1995-06-10 within 2 days\n"
            "DATE        DAY  PHYSICAL  EMOTIONAL  INTELLECTUAL  CRITICAL\n"
            "1995-06-10  SAT      27.0       22.3          18.9\n");
  EXPECT_EQ(write(request({6, 9, 1995}, {6, 10, 1995}, NextQuestion::Low, 3, 5)),
            "Ann Lee, born 1995-06-09: the next 3 days with all three cycles below the median "
            "from 1995-06-10 within 5 days\n"
            "No such day.\n");
  EXPECT_EQ(write(request({6, 9, 1995}, {6, 10, 1995}, NextQuestion::Critical, 2, 11)),
            "Ann Lee, born 1995-06-09: the next 2 critical days from 1995-06-10 within 11 days\n"
            "DATE        DAY  PHYSICAL  EMOTIONAL  INTELLECTUAL  CRITICAL\n"
            "1995-06-20  TUE      13.6       62.3          86.6  P-\n"
            "No more such days.\n");
}

TEST(NextJson, HoldsTheQuestionTheSpanAndTheDaysAsTheChartGivesThem) {
  const auto write = [](const NextRequest& r) {
    StringSink sink;
    ByteWriter out(sink);
    writeNextJson(r, out);
    out.flush();
    return sink.take();
  };
  for (int q = 0; q < 5; ++q) {
    const NextRequest r = request({6, 9, 1995}, {5, 30, 1995}, static_cast<NextQuestion>(q), 3, 40);
    const std::string text = write(r);
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["schema"], "trivelo/1");
    EXPECT_EQ(json["question"], kNextQuestions[q]);
    EXPECT_EQ(json["from"], "1995-05-30");
    EXPECT_EQ(json["to"], "1995-07-08");
    EXPECT_EQ(json["count"], 3);
    const std::vector<int32_t> days = modelDays(r);
    ASSERT_EQ(json["days"].size(), days.size());
    for (size_t k = 0; k < days.size(); ++k) {
      const nlohmann::json& day = json["days"][k];
      const year_month_day ymd{civil(r.from) + std::chrono::days{days[k]}};
      char iso[16];
      std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                    static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
      EXPECT_EQ(day["date"], iso);
      const int64_t d = days[k] - 10;  // born ten days after the first day
      EXPECT_EQ(day["days_lived"], d);
      EXPECT_DOUBLE_EQ(day["cycles"]["physical"]["percent"].get<double>(), tenths(d, 23) / 10.0);
      EXPECT_EQ(!day["critical"].empty(), critical(d)) << iso;
    }
  }
  // No day answers: an empty list.
  const std::string none = write(request({6, 9, 1995}, {1, 1, 1995}, NextQuestion::High, 1, 10));
  EXPECT_EQ(nlohmann::json::parse(none)["days"], nlohmann::json::array());
  EXPECT_NE(none.find("\"days\": []\n}"), std::string::npos) << none;
}

}  // namespace
}  // namespace trv
