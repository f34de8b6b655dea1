// Cycle values and critical-day marks.
#include "core/cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/cycle_sine.h"
#include "core/trend.h"

namespace trv {
namespace {

TEST(CycleValue, TellingRows) {
  struct Row {
    int r, p, e, i;
  };
  // -1: the row does not exist for that cycle.
  const Row rows[] = {
      {0, 50, 50, 50},  {1, 54, 54, 54},  {5, 68, 68, 67},  {7, 67, 70, 70},
      {11, 52, 62, 68}, {12, 48, 58, 66}, {14, 39, 50, 59}, {16, 33, 42, 52},
      {17, 32, 38, 48}, {21, 41, 30, 34}, {24, -1, 34, 29},
  };
  for (const Row& row : rows) {
    if (row.p >= 0) {
      EXPECT_EQ(cycleValue(row.r, Cycle::Physical), row.p) << "r=" << row.r;
    }
    EXPECT_EQ(cycleValue(row.r, Cycle::Emotional), row.e) << "r=" << row.r;
    EXPECT_EQ(cycleValue(row.r, Cycle::Intellectual), row.i) << "r=" << row.r;
  }
}

TEST(CycleValue, IsSymmetricAndDependsOnlyOnTheRemainder) {
  for (Cycle cycle : {Cycle::Physical, Cycle::Emotional, Cycle::Intellectual}) {
    const int t = kCycles[static_cast<int>(cycle)].period;
    for (int r = 1; r < t; ++r) {
      if (!(cycle == Cycle::Emotional && r == 14)) {
        EXPECT_EQ(cycleValue(r, cycle) + cycleValue(t - r, cycle), 100) << t << " r=" << r;
      }
      EXPECT_EQ(cycleValue(r, cycle), cycleValue(r + 800000LL / t * t, cycle)) << t << " r=" << r;
    }
  }
  EXPECT_EQ(cycleValues(21252), (CycleValues{50, 50, 50}));
}

TEST(CycleValue, NeverGivesTheValuesBesideTheZeroLine) {
  for (int d = 0; d < 23 * 28 * 33; ++d) {
    const CycleValues v = cycleValues(d);
    EXPECT_NE(v.p, 49);
    EXPECT_NE(v.p, 51);
    EXPECT_NE(v.i, 49);
    EXPECT_NE(v.i, 51);
    EXPECT_TRUE(v.e != 48 && v.e != 49 && v.e != 51 && v.e != 52) << d;
  }
}

TEST(CyclePercent, FollowsTheExactSineOfEachCycle) {
  struct Row {
    int64_t d;
    Cycle cycle;
    double percent;
  };
  const Row rows[] = {
      {0, Cycle::Physical, 0.0},         {5, Cycle::Physical, 97.9084},
      {11, Cycle::Physical, 13.6167},    {12, Cycle::Physical, -13.6167},
      {7, Cycle::Emotional, 100.0},      {14, Cycle::Emotional, 0.0},
      {21, Cycle::Emotional, -100.0},    {1, Cycle::Intellectual, 18.9251},
      {16, Cycle::Intellectual, 9.5056}, {17, Cycle::Intellectual, -9.5056},
      {21252, Cycle::Intellectual, 0.0},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(cyclePercent(row.d, row.cycle), row.percent, 5e-5) << row.d;
    // The largest day counts give what their remainders give.
    const int64_t far = row.d + 23LL * 28 * 33 * 40;
    EXPECT_NEAR(cyclePercent(far, row.cycle), row.percent, 5e-5) << far;
  }
}

std::string marksOf(int d, const char* (*text)(CriticalMark)) {
  const CriticalMarks m = criticalMarks(cycleValues(d));
  std::string out;
  for (int k = 0; k < m.count; ++k) out += text(m.marks[k]);
  return out;
}

TEST(CriticalMarks, InTheirOrderOnPaperAndScreen) {
  EXPECT_EQ(marksOf(0, printedMark), "E* P+ I+ ");
  EXPECT_EQ(marksOf(0, screenMark), "E P+ I+ ");
  EXPECT_EQ(marksOf(14, printedMark), "E* ");
  EXPECT_EQ(marksOf(42, printedMark), "E* ");
  EXPECT_EQ(marksOf(11, printedMark), "P- ");
  EXPECT_EQ(marksOf(12, printedMark), "");
  EXPECT_EQ(marksOf(16, printedMark), "I- ");
  EXPECT_EQ(marksOf(17, printedMark), "");
  EXPECT_EQ(marksOf(23, printedMark), "P+ ");
}

TEST(CriticalMarks, EachBelongsToTheCycleOfItsLetter) {
  for (CriticalMark mark :
       {CriticalMark::EmotionalCrossing, CriticalMark::PhysicalUp, CriticalMark::IntellectualUp,
        CriticalMark::PhysicalDown, CriticalMark::IntellectualDown}) {
    EXPECT_EQ(kCycles[static_cast<size_t>(cycleOf(mark))].letter, printedMark(mark)[0]);
  }
}

// The table gives every day the value computed for it alone: over the day
// counts of every chart (beyond 32,767 days after a birth in 1701 and far
// beyond), walked forward as a chart walks (into the birth too), and out
// of order.
TEST(CycleValueTable, GivesTheValueOfEachDay) {
  CycleValueTable table;
  for (int64_t d = 0; d < 900000; ++d) ASSERT_EQ(table.values(d), cycleValues(d)) << d;
  for (int64_t d : {int64_t{1} << 33, (int64_t{1} << 40) + 5, int64_t{123456789012}}) {
    EXPECT_EQ(table.values(d), cycleValues(d)) << d;
  }
  // From before a birth to after it, where the table takes over.
  CycleValueTable born;
  for (int64_t d = -1000; d < 1000; ++d) ASSERT_EQ(born.values(d), cycleValues(d)) << d;
  CycleValueTable shuffled;
  for (int64_t d = 899999; d >= 0; d -= 7919) EXPECT_EQ(shuffled.values(d), cycleValues(d)) << d;
  // Each side of every power of two of periods, where a day's row changes.
  CycleValueTable edges;
  for (const CycleSpec& cycle : kCycles) {
    for (int k = 0; k < 40; ++k) {
      const int64_t start = static_cast<int64_t>(cycle.period) << k;
      for (int64_t d = start - 2 * cycle.period; d < start + 2 * cycle.period; ++d) {
        if (d >= 0 && d < (int64_t{1} << 40)) {
          ASSERT_EQ(edges.values(d), cycleValues(d)) << d;
        }
      }
    }
  }
}

// The swing as the C library's sin gives it, which the tables hold.
int librarySwingSteps(int64_t d, Cycle cycle) {
  const CycleSpec& cycleSpec = kCycles[static_cast<size_t>(cycle)];
  return swingSteps(std::sin(swingAngle(turnFraction(d, cycleSpec.period))), cycleSpec.amplitude);
}

// Every day of every chart and far beyond, before and after a birth, each
// side of every power of two of periods (where a day's row changes), and
// beyond the tables, where the swing comes from a series.
TEST(CycleSwingSteps, AreThoseOfTheCLibrarysSine) {
  std::vector<int64_t> days;
  for (int64_t d = 0; d < 900000; ++d) days.push_back(d);
  for (const CycleSpec& cycle : kCycles) {
    for (int k = 0; k < 62; ++k) {
      const int64_t start = static_cast<int64_t>(cycle.period) << k;
      if (start > (int64_t{1} << 62) / 2) break;
      for (int64_t d = start - 2 * cycle.period; d < start + 2 * cycle.period; ++d) {
        if (d > 0) days.push_back(d);
      }
    }
  }
  for (int64_t d = kLargestInTable - 500; d < kLargestInTable + 5000; ++d) days.push_back(d);
  uint64_t step = 0x9E3779B97F4A7C15u;
  for (int k = 0; k < 20000; ++k) {
    step = step * 6364136223846793005u + 1442695040888963407u;
    days.push_back(static_cast<int64_t>(step >> (2 + k % 40)));
  }
  for (const int64_t d : days) {
    for (const Cycle cycle : {Cycle::Physical, Cycle::Emotional, Cycle::Intellectual}) {
      ASSERT_EQ(cycleSwingSteps(d, cycle), librarySwingSteps(d, cycle)) << d;
      ASSERT_EQ(cycleSwingSteps(-d, cycle), librarySwingSteps(-d, cycle)) << -d;
    }
  }
}

TEST(PlacePercent, IsTheCLibrarysSineOfEveryPlace) {
  for (size_t c = 0; c < kTrendCycles.size(); ++c) {
    const int period = kTrendCycles[c].period;
    for (int r = 0; r < period; ++r) {
      const double library = 100.0 * std::sin(placeAngle(r, period));
      EXPECT_EQ(placePercent(static_cast<TrendCycle>(c), r), library) << period << " r=" << r;
      if (c < kCycles.size()) {
        const auto cycle = static_cast<Cycle>(c);
        EXPECT_EQ(cyclePercent(-r, cycle), 100.0 * std::sin(placeAngle(-r, period))) << -r;
      }
    }
  }
}

}  // namespace
}  // namespace trv
