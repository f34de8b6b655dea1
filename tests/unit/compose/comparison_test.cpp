// The comparison figures: positions per cycle, percentages per difference,
// the overall figure; the report's lines on the screen and on paper, and
// where its names and date lines start.
#include "compose/comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/comparison_report.h"

namespace trv {
namespace {

constexpr int kNone = -1000;  // a value that cannot occur in that cycle

struct PositionRow {
  int r;
  CyclePositions expected;  // 23-, 28-, 33-day
};

// The telling rows: the negative half is not lifted as on the chart (r = 12
// of the 23-day cycle is 47, not 48).
const PositionRow kPositionRows[] = {
    {0, {50, 50, 50}},  {1, {54, 54, 54}},  {5, {68, 68, 67}},  {7, {67, 70, 70}},
    {8, {65, 69, 71}},  {11, {52, 62, 68}}, {12, {47, 58, 66}}, {14, {38, 50, 59}},
    {16, {32, 41, 52}}, {17, {31, 37, 47}}, {21, {40, 29, 33}}, {25, {kNone, 37, 28}},
};

constexpr Cycle kAllCycles[] = {Cycle::Physical, Cycle::Emotional, Cycle::Intellectual};
constexpr int kPeriods[] = {23, 28, 33};

TEST(ComparisonPositions, TellingRowsForSmallAndLargeDayCounts) {
  // 23 x 28 x 33 days: every cycle is back where it started; the second
  // count is far beyond 16 bits.
  for (const int64_t turns : {0LL, 1LL, 40LL}) {
    for (const PositionRow& row : kPositionRows) {
      for (Cycle cycle : kAllCycles) {
        const auto k = static_cast<size_t>(cycle);
        if (row.expected[k] == kNone) continue;
        const int64_t d = row.r + turns * 23 * 28 * 33;
        EXPECT_EQ(comparisonPosition(d, cycle), row.expected[k])
            << "r " << row.r << " cycle " << kPeriods[k] << " d " << d;
      }
    }
  }
}

TEST(ComparisonPositions, FromTwoDatesInEitherOrder) {
  const Date birth{6, 9, 1995};
  const ComparisonPositions same = comparisonPositions(birth, birth);
  EXPECT_EQ(same.dayCount, 0);
  EXPECT_EQ(same.positions, (CyclePositions{50, 50, 50}));

  // 17 days: 31, 37 and 47 (the table's row 17), whichever date is later.
  const Date later{6, 26, 1995};
  const ComparisonPositions forward = comparisonPositions(birth, later);
  const ComparisonPositions backward = comparisonPositions(later, birth);
  EXPECT_EQ(forward.dayCount, 17);
  EXPECT_EQ(forward.positions, (CyclePositions{31, 37, 47}));
  EXPECT_EQ(backward.dayCount, 17);
  EXPECT_EQ(backward.positions, forward.positions);

  // The calendar's whole range, far more than 32,767 days: the count is kept
  // whole and the positions follow its remainders.
  const ComparisonPositions wide = comparisonPositions({1, 1, 1701}, {12, 31, 4000});
  EXPECT_EQ(wide.dayCount, 876946 - 36889);
  for (Cycle cycle : kAllCycles) {
    const auto k = static_cast<size_t>(cycle);
    EXPECT_EQ(wide.positions[k], comparisonPosition(wide.dayCount % kPeriods[k], cycle));
  }
}

struct PercentageRow {
  int difference;
  int c23, c28, c33;
};

const PercentageRow kPercentageRows[] = {
    {0, 100, 100, 100}, {1, 97, 97, 98},    {2, 94, 95, 95},       {10, 72, 74, 76},
    {18, 50, 54, 57},   {25, 31, 36, 40},   {36, 0, 8, 14},        {37, -2, 5, 12},
    {40, kNone, -2, 5}, {41, kNone, -5, 2}, {42, kNone, kNone, 0}, {43, kNone, kNone, -2},
};

TEST(ComparisonFigures, PercentagePerDifference) {
  for (const PercentageRow& row : kPercentageRows) {
    const int expected[] = {row.c23, row.c28, row.c33};
    for (Cycle cycle : kAllCycles) {
      const int want = expected[static_cast<size_t>(cycle)];
      if (want == kNone) continue;
      EXPECT_EQ(cyclePercentage(row.difference, cycle), want)
          << "D " << row.difference << " cycle " << kPeriods[static_cast<size_t>(cycle)];
    }
  }
}

TEST(ComparisonFigures, OverallFromTwoPersons) {
  struct Case {
    CyclePositions first, second;
    std::array<int, 3> percentages;
    int overall;
  };
  const Case cases[] = {
      {{50, 50, 50}, {50, 50, 50}, {100, 100, 100}, 100},
      {{50, 50, 50}, {50, 51, 51}, {100, 97, 98}, 98},  // 295 / 3 = 98.33
      {{50, 54, 50}, {50, 53, 50}, {100, 97, 100}, 99},
      // The largest differences, in both orders: 68 - 31, 70 - 29, 71 - 28.
      {{68, 70, 71}, {31, 29, 28}, {-2, -5, -2}, -3},
      {{31, 29, 28}, {68, 70, 71}, {-2, -5, -2}, -3},
  };
  for (const Case& c : cases) {
    const ComparisonFigures figures = comparisonFigures(c.first, c.second);
    EXPECT_EQ(figures.percentages, c.percentages);
    EXPECT_EQ(figures.overall, c.overall);
  }
  // r = 6 against r = 17 of the 23-day cycle; r = 7 against r = 21 of the
  // 28-day cycle.
  EXPECT_EQ(cyclePercentage(
                comparisonPosition(6, Cycle::Physical) - comparisonPosition(17, Cycle::Physical),
                Cycle::Physical),
            -2);
  EXPECT_EQ(cyclePercentage(
                comparisonPosition(7, Cycle::Emotional) - comparisonPosition(21, Cycle::Emotional),
                Cycle::Emotional),
            -5);
}

TEST(ComparisonReport, LinesOnTheScreenAndOnPaper) {
  // The largest differences: -2, -5 and -2 per cycle, -3 overall.
  const ComparisonReport report{{"Amy", {68, 70, 71}}, {"Bob", {31, 29, 28}}, {6, 9, 1995}};
  const std::string rule(60, '-');
  const std::vector<ReportLine> expected = {
      {2, 4, 28, "COMPATIBILITY COMPARISON!"},
      {3, 6, 10, rule},
      {4, 7, 36, "COMPARING:"},
      {5, 8, 36, "AMY & BOB"},
      {6, 9, 30, "FOR DATE: 9 JUNE, 1995 "},
      {7, 10, 10, rule},
      {9, 12, 17, "THE 23-DAY PHYSICAL CYCLE IS-2 % COMPATIBLE."},
      {11, 14, 17, "THE 28-DAY EMOTIONAL CYCLE IS-5 % COMPATIBLE."},
      {13, 16, 16, "THE 33-DAY INTELLECTUAL CYCLE IS-2 % COMPATIBLE."},
      {15, 18, 14, "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS-3 %."},
  };
  const std::vector<ReportLine> lines = comparisonReportLines(report);
  ASSERT_EQ(lines.size(), expected.size());
  std::vector<std::string> paper(18);
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].screenRow, expected[k].screenRow) << k;
    EXPECT_EQ(lines[k].printedLine, expected[k].printedLine) << k;
    EXPECT_EQ(lines[k].column, expected[k].column) << k;
    EXPECT_EQ(lines[k].text, expected[k].text) << k;
    paper[static_cast<size_t>(expected[k].printedLine - 1)] =
        std::string(static_cast<size_t>(expected[k].column - 1), ' ') + expected[k].text;
  }
  std::string printed;
  for (const std::string& line : paper) printed += line + "\r\n";
  EXPECT_EQ(comparisonReportBytes(report), printed + "\f\r\n");
}

TEST(ReportColumns, NameColumnRoundsHalvesToEvenAndStaysOnTheScreen) {
  struct Case {
    size_t l1, l2;
    int column;
  };
  const Case cases[] = {{3, 3, 36},   {3, 4, 36},  {4, 5, 34}, {0, 0, 39},
                        {23, 23, 16}, {38, 38, 1}, {49, 49, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(nameColumn(c.l1, c.l2), c.column) << c.l1 << " + " << c.l2;
  }
}

TEST(ReportColumns, DateColumnByMonth) {
  const int columns[] = {29, 28, 30, 30, 31, 30, 30, 30, 28, 29, 28, 28};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(dateColumn(month), columns[month - 1]) << "month " << month;
  }
}

}  // namespace
}  // namespace trv
