// The trend of a cycle on a day and the table of each cycle's places.
#include "core/trend.h"

#include "core/numbers.h"

namespace trv {

namespace {

#include "core/cycle_percent_table.inc"

// Within half a percentage point of the extremes.
constexpr int kPeakTenths = 995;

// The turns of one period, from its start: a peak, the crossing downward, a
// valley and the crossing upward at the next period's start.
constexpr TurnKind kTurnKinds[] = {TurnKind::Peak, TurnKind::Crossing, TurnKind::Valley,
                                   TurnKind::Crossing};

// The day of the k-th quarter turn (1 to 4): the day nearest k period / 4,
// a half going to the earlier day, ceil(k period / 4 - 1/2).
int turnDay(int k, int period) { return (k * period + 1) / 4; }

}  // namespace

CycleTrend cycleTrend(int64_t d, TrendCycle cycle) {
  const int period = kTrendCycles[static_cast<size_t>(cycle)].period;
  const int r = cyclePlace(d, cycle);
  CycleTrend trend;
  trend.percentTenths = static_cast<int>(roundHalfAway(10.0 * placePercent(cycle, r)));

  int k = 1;
  while (turnDay(k, period) <= r) ++k;
  trend.nextTurn = kTurnKinds[k - 1];
  trend.daysToTurn = turnDay(k, period) - r;
  trend.trend = (k == 1 || k == 4) ? Trend::Rising : Trend::Falling;

  if (trend.percentTenths >= kPeakTenths) {
    trend.phase = Phase::Peak;
  } else if (trend.percentTenths <= -kPeakTenths) {
    trend.phase = Phase::Valley;
  } else if (r == 0 || r == turnDay(2, period)) {
    trend.phase = Phase::Critical;
  } else {
    trend.phase = trend.percentTenths > 0 ? Phase::Up : Phase::Down;
  }
  return trend;
}

CycleTrendTable::CycleTrendTable() {
  for (size_t c = 0; c < kTrendCycles.size(); ++c) {
    for (int r = 0; r < kTrendCycles[c].period; ++r) {
      places_[c][static_cast<size_t>(r)] = cycleTrend(r, static_cast<TrendCycle>(c));
    }
  }
}

double placePercent(TrendCycle cycle, int place) {
  return kPercentTable[static_cast<size_t>(cycle)][static_cast<size_t>(place)];
}

int cyclePlace(int64_t d, TrendCycle cycle) {
  const int64_t period = kTrendCycles[static_cast<size_t>(cycle)].period;
  return static_cast<int>((d % period + period) % period);
}

}  // namespace trv
