// The trend of each cycle against the curve itself: the turning points are
// found here by searching the continuous sine and its slope, the phases
// against percentages computed here and the chart's own critical marks.
#include "core/trend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "core/calendar.h"
#include "core/cycles.h"

namespace trv {
namespace {

constexpr TrendCycle kAll[] = {TrendCycle::Physical,     TrendCycle::Emotional,
                               TrendCycle::Intellectual, TrendCycle::Intuitive,
                               TrendCycle::Aesthetic,    TrendCycle::Spiritual};

double curve(double t, int period) { return std::sin(2 * std::numbers::pi * t / period); }
double slope(double t, int period) { return std::cos(2 * std::numbers::pi * t / period); }

struct Turn {
  TurnKind kind;
  int days;  // from the day asked about
};

// The first turn of the curve that belongs to a day after day r: a zero of
// the curve or of its slope, found by stepping and then halving, and given
// to the day nearest it (a half day to the earlier one).
Turn searchNextTurn(int r, int period) {
  double a = r + 0.5 + 1e-7;
  const double step = 0.125;
  for (;; a += step) {
    const double b = a + step;
    for (bool ofSlope : {false, true}) {
      auto g = [&](double t) { return ofSlope ? slope(t, period) : curve(t, period); };
      if ((g(a) > 0) == (g(b) > 0)) continue;
      double lo = a, hi = b;
      for (int k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        ((g(mid) > 0) == (g(lo) > 0) ? lo : hi) = mid;
      }
      const int day = static_cast<int>(std::ceil(lo - 0.5 - 1e-6));
      const TurnKind kind = !ofSlope                ? TurnKind::Crossing
                            : curve(lo, period) > 0 ? TurnKind::Peak
                                                    : TurnKind::Valley;
      return {kind, day - r};
    }
  }
}

double percentOf(int64_t d, int period) {
  return 100 * curve(static_cast<double>(d % period), period);
}

TEST(CycleTrend, TheWorkedExample) {
  // Born 1943-03-09, asked about 1972-07-11.
  const int32_t birth = dayNumber({3, 9, 1943});
  const int32_t day = dayNumber({7, 11, 1972});
  ASSERT_EQ(day - birth, 10717);
  const CycleTrend physical = cycleTrend(10717, TrendCycle::Physical);
  EXPECT_EQ(physical.percentTenths, -270);
  EXPECT_EQ(physical.trend, Trend::Rising);
  EXPECT_EQ(physical.phase, Phase::Down);
  EXPECT_EQ(physical.nextTurn, TurnKind::Crossing);
  EXPECT_EQ(dateOfDayNumber(day + physical.daysToTurn), (Date{7, 12, 1972}));
  // 10717 = 382 x 28 + 21: the emotional valley; 10717 = 324 x 33 + 25.
  EXPECT_EQ(cycleTrend(10717, TrendCycle::Emotional).percentTenths, -1000);
  EXPECT_EQ(cycleTrend(10717, TrendCycle::Emotional).phase, Phase::Valley);
  EXPECT_EQ(cycleTrend(10717, TrendCycle::Intellectual).percentTenths,
            std::lround(10 * percentOf(10717, 33)));
}

// Every place of every cycle, and the same places far from the birth: the
// next turn is the one the search finds; the trend goes the way the curve
// goes from this day to that turn; the percentage is the curve's.
TEST(CycleTrend, FollowsTheCurveToItsNextTurn) {
  for (TrendCycle cycle : kAll) {
    const int period = kTrendCycles[static_cast<size_t>(cycle)].period;
    for (int r = 0; r < period; ++r) {
      const Turn turn = searchNextTurn(r, period);
      for (int64_t d : {int64_t{r}, r + int64_t{period} * 31000}) {
        const CycleTrend trend = cycleTrend(d, cycle);
        SCOPED_TRACE(testing::Message() << "period " << period << " d " << d);
        EXPECT_EQ(trend.nextTurn, turn.kind);
        EXPECT_EQ(trend.daysToTurn, turn.days);
        const double there = curve(r + turn.days, period);
        EXPECT_EQ(trend.trend, there > curve(r, period) ? Trend::Rising : Trend::Falling);
        EXPECT_EQ(trend.percentTenths, std::lround(10 * percentOf(d, period)));
      }
    }
  }
}

TEST(CycleTrend, AroundTheCrossings) {
  struct Case {
    TrendCycle cycle;
    int64_t d;
    int tenths;
    Trend trend;
    Phase phase;
    TurnKind next;
    int days;
  };
  const Case cases[] = {
      // The physical crossing downward lies half a day after day 11, the
      // day marked P-.
      {TrendCycle::Physical, 10, 398, Trend::Falling, Phase::Up, TurnKind::Crossing, 1},
      {TrendCycle::Physical, 11, 136, Trend::Falling, Phase::Critical, TurnKind::Valley, 6},
      {TrendCycle::Physical, 12, -136, Trend::Falling, Phase::Down, TurnKind::Valley, 5},
      {TrendCycle::Physical, 22, -270, Trend::Rising, Phase::Down, TurnKind::Crossing, 1},
      {TrendCycle::Physical, 23, 0, Trend::Rising, Phase::Critical, TurnKind::Peak, 6},
      // The emotional crossing downward is on day 14 itself.
      {TrendCycle::Emotional, 13, 223, Trend::Falling, Phase::Up, TurnKind::Crossing, 1},
      {TrendCycle::Emotional, 14, 0, Trend::Falling, Phase::Critical, TurnKind::Valley, 7},
      {TrendCycle::Emotional, 7, 1000, Trend::Falling, Phase::Peak, TurnKind::Crossing, 7},
      {TrendCycle::Emotional, 21, -1000, Trend::Rising, Phase::Valley, TurnKind::Crossing, 7},
      {TrendCycle::Intellectual, 16, 95, Trend::Falling, Phase::Critical, TurnKind::Valley, 9},
      {TrendCycle::Intellectual, 17, -95, Trend::Falling, Phase::Down, TurnKind::Valley, 8},
      // The intuitive peak lies half-way between days 9 and 10; the turn is
      // day 9, and both are peaks.
      {TrendCycle::Intuitive, 8, 969, Trend::Rising, Phase::Up, TurnKind::Peak, 1},
      {TrendCycle::Intuitive, 9, 997, Trend::Falling, Phase::Peak, TurnKind::Crossing, 10},
      {TrendCycle::Intuitive, 10, 997, Trend::Falling, Phase::Peak, TurnKind::Crossing, 9},
      {TrendCycle::Intuitive, 19, 0, Trend::Falling, Phase::Critical, TurnKind::Valley, 9},
      {TrendCycle::Aesthetic, 21, 73, Trend::Falling, Phase::Critical, TurnKind::Valley, 11},
      {TrendCycle::Aesthetic, 22, -73, Trend::Falling, Phase::Down, TurnKind::Valley, 10},
      {TrendCycle::Spiritual, 26, 59, Trend::Falling, Phase::Critical, TurnKind::Valley, 14},
      {TrendCycle::Spiritual, 52, -118, Trend::Rising, Phase::Down, TurnKind::Crossing, 1},
  };
  for (const Case& c : cases) {
    const int period = kTrendCycles[static_cast<size_t>(c.cycle)].period;
    SCOPED_TRACE(testing::Message() << "period " << period << " d " << c.d);
    EXPECT_EQ(std::lround(10 * percentOf(c.d, period)), c.tenths);
    EXPECT_EQ(cycleTrend(c.d, c.cycle), (CycleTrend{c.tenths, c.trend, c.phase, c.next, c.days}));
  }
}

// Peak and valley within half a percentage point of the extremes, critical
// exactly where the chart marks the cycle critical, else the side of the
// median.
TEST(CycleTrend, PhasesOfTheChartsCycles) {
  for (int64_t d = 0; d < 23 * 28 * 33; ++d) {
    const CriticalMarks marks = criticalMarks(cycleValues(d));
    for (int c = 0; c < kChartCycleCount; ++c) {
      bool critical = false;
      for (int k = 0; k < marks.count; ++k)
        critical |= static_cast<int>(cycleOf(marks.marks[k])) == c;
      const double percent = percentOf(d, kTrendCycles[static_cast<size_t>(c)].period);
      const Phase phase = cycleTrend(d, static_cast<TrendCycle>(c)).phase;
      if (std::abs(percent) >= 99.5) {
        EXPECT_EQ(phase, percent > 0 ? Phase::Peak : Phase::Valley) << d;
      } else if (critical) {
        EXPECT_EQ(phase, Phase::Critical) << d;
      } else {
        EXPECT_EQ(phase, percent > 0 ? Phase::Up : Phase::Down) << d;
      }
    }
  }
}

TEST(CycleTrendTable, GivesTheTrendOfEachDay) {
  const CycleTrendTable table;
  for (TrendCycle cycle : kAll) {
    for (int64_t d = -60; d < 200000; d += 7) {
      ASSERT_EQ(table.trend(d, cycle), cycleTrend(d, cycle)) << d;
    }
  }
}

}  // namespace
}  // namespace trv
