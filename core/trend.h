// Where a cycle is heading: for a day count, each cycle's percentage, whether
// it is rising or falling, the word for its phase and the next turning point
// (peak, valley or crossing of the median). The chart's three cycles and the
// secondary ones: intuitive (38 days), aesthetic (43) and spiritual (53).
//
// The continuous curve 100 sin(2 pi t / period) turns at each quarter of its
// period: a peak, a crossing downward, a valley, a crossing upward. A turn
// belongs to the day nearest to it, a half day going to the earlier one, so
// a crossing falls on the day the chart marks critical for that cycle (the
// day before the half-way point of an odd period, as P- and I- say).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace trv {

// The chart's cycles in the order of kCycles (core/cycles.h), then the
// secondary ones.
enum class TrendCycle { Physical, Emotional, Intellectual, Intuitive, Aesthetic, Spiritual };

struct TrendCycleSpec {
  const char* name;  // in lower case
  int period;
};

inline constexpr std::array<TrendCycleSpec, 6> kTrendCycles = {
    TrendCycleSpec{"physical", 23},     TrendCycleSpec{"emotional", 28},
    TrendCycleSpec{"intellectual", 33}, TrendCycleSpec{"intuitive", 38},
    TrendCycleSpec{"aesthetic", 43},    TrendCycleSpec{"spiritual", 53}};
inline constexpr int kChartCycleCount = 3;
// The longest period of all.
inline constexpr int kLongestPeriod = 53;

enum class Trend { Rising, Falling };
// Peak and valley within half a percentage point of +100 and -100; critical
// on a crossing day; otherwise up above the median, down below it.
enum class Phase { Peak, Valley, Critical, Up, Down };
enum class TurnKind { Peak, Valley, Crossing };

struct CycleTrend {
  // 100 sin(2 pi d / period) in tenths, rounded half away from zero: -270
  // for -27.0.
  int percentTenths = 0;
  // The way the cycle goes from this day to its next turn.
  Trend trend = Trend::Rising;
  Phase phase = Phase::Critical;
  TurnKind nextTurn = TurnKind::Peak;
  int daysToTurn = 1;  // 1 or more: the next turn after this day
  bool operator==(const CycleTrend&) const = default;
};

// For day count d (days since the birth, counted on from the cycle's start
// for a negative d).
CycleTrend cycleTrend(int64_t d, TrendCycle cycle);

// Where day count d stands in the cycle: 0 to its period - 1.
int cyclePlace(int64_t d, TrendCycle cycle);
// 100 sin(2 pi place / period): the percentage of a place (0 to period - 1)
// of the cycle, with the exact full turn.
double placePercent(TrendCycle cycle, int place);

// cycleTrend for day after day: a trend depends only on the day's place in
// its cycle, so each place is computed once, when the table is made.
class CycleTrendTable {
 public:
  CycleTrendTable();
  const CycleTrend& trend(int64_t d, TrendCycle cycle) const {
    return atPlace(cycle, cyclePlace(d, cycle));
  }
  const CycleTrend& atPlace(TrendCycle cycle, int place) const {
    return places_[static_cast<size_t>(cycle)][static_cast<size_t>(place)];
  }

 private:
  std::array<std::array<CycleTrend, kLongestPeriod>, kTrendCycles.size()> places_{};
};

}  // namespace trv
