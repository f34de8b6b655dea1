// Cycle positions and critical-day marks.
#include "core/cycles.h"

#include <bit>
#include <cmath>

#include "core/cycle_sine.h"
#include "core/trend.h"

namespace trv {

namespace {

#include "core/cycle_swing_table.inc"

// sin x for 0 <= x < 2 pi, from its series in extended precision, for the
// day counts beyond the tables, which no date reaches: a quarter turn
// taken off in two parts, then the sine or cosine of what is left.
double seriesSine(double x) {
  constexpr long double kQuarterHigh = 1.5707963267948966;  // a double
  constexpr long double kQuarterLow = 6.123233995736766035868820147292e-17L;
  const auto quarters = static_cast<int>(x / kQuarterHigh + 0.5L);
  const long double y = (x - quarters * kQuarterHigh) - quarters * kQuarterLow;
  const long double y2 = y * y;
  // The sine of y in the even quarters, its cosine in the odd ones, from
  // the innermost term out: y (1 - y^2 / (2 3) (1 - y^2 / (4 5) (...))).
  const bool cosine = quarters % 2 == 1;
  long double rest = 0;
  for (int k = 12; k >= 1; --k) {
    const long double below = cosine ? 2 * k - 1 : 2 * k + 1;
    rest = y2 / (below * (cosine ? below + 1 : below - 1)) * (1 - rest);
  }
  const long double value = cosine ? 1 - rest : y * (1 - rest);
  return static_cast<double>(quarters % 4 >= 2 ? -value : value);
}

// The row and place of a day count in the swing tables, by its distance
// from birth. The binary exponent of the double d / period comes from the
// whole periods alone: that double never rounds up to the next power of
// two, as d is at least 1 / period below it. Row 0 for d below one period.
struct TableSpot {
  uint64_t periods;
  size_t row;
  size_t place;
};
TableSpot tableSpot(uint64_t distance, uint64_t period) {
  const uint64_t periods = distance / period;
  return {periods, static_cast<size_t>(std::bit_width(periods)),
          static_cast<size_t>(distance - periods * period)};
}

// The value on the chart's scale of the swing steps.
int valueOfSteps(int steps) {
  const int v = steps + 50;
  return v < 49 ? v + 1 : v;
}

}  // namespace

int cycleSwingSteps(int64_t d, Cycle cycle) {
  const CycleSpec& cycleSpec = kCycles[static_cast<size_t>(cycle)];
  if (d > -kLargestInTable && d < kLargestInTable) {
    const bool before = d < 0;
    const TableSpot spot =
        tableSpot(before ? 0 - static_cast<uint64_t>(d) : static_cast<uint64_t>(d),
                  static_cast<uint64_t>(cycleSpec.period));
    return kSwingTable[before][static_cast<size_t>(cycle)][spot.row][spot.place];
  }
  return swingSteps(seriesSine(swingAngle(turnFraction(d, cycleSpec.period))), cycleSpec.amplitude);
}

int cycleValue(int64_t d, Cycle cycle) { return valueOfSteps(cycleSwingSteps(d, cycle)); }

double cyclePercent(int64_t d, Cycle cycle) {
  const int period = kCycles[static_cast<size_t>(cycle)].period;
  // The remainder keeps the angle exact for every day count; the sine of a
  // place before birth is that of the place after it, negated.
  const auto r = static_cast<int>(d % period);
  const double percent = placePercent(static_cast<TrendCycle>(cycle), r < 0 ? -r : r);
  return r < 0 ? -percent : percent;
}

CycleValues cycleValues(int64_t d) {
  return {cycleValue(d, Cycle::Physical), cycleValue(d, Cycle::Emotional),
          cycleValue(d, Cycle::Intellectual)};
}

CycleValues CycleValueTable::values(int64_t d) {
  const bool stepped = d == next_;
  next_ = d >= 0 && d < kLargestInTable ? d + 1 : -1;
  return {value<Cycle::Physical>(d, stepped), value<Cycle::Emotional>(d, stepped),
          value<Cycle::Intellectual>(d, stepped)};
}

template <Cycle cycle>
int CycleValueTable::value(int64_t d, bool stepped) {
  if (d < 0 || d >= kLargestInTable) return cycleValue(d, cycle);
  constexpr uint64_t period = kCycles[static_cast<int>(cycle)].period;
  Spot& spot = spots_[static_cast<size_t>(cycle)];
  if (stepped) {
    if (++spot.place == period) {
      spot.place = 0;
      ++spot.periods;
      spot.row = static_cast<size_t>(std::bit_width(spot.periods));
    }
  } else {
    const TableSpot at = tableSpot(static_cast<uint64_t>(d), period);
    spot = {at.periods, at.row, at.place};
  }
  return valueOfSteps(kSwingTable[0][static_cast<size_t>(cycle)][spot.row][spot.place]);
}

CriticalMarks criticalMarks(const CycleValues& v) {
  CriticalMarks result;
  auto add = [&](bool when, CriticalMark mark) {
    if (when) result.marks[result.count++] = mark;
  };
  add(v.e == 50, CriticalMark::EmotionalCrossing);
  add(v.p == 50, CriticalMark::PhysicalUp);
  add(v.i == 50, CriticalMark::IntellectualUp);
  add(v.p == 52, CriticalMark::PhysicalDown);
  add(v.i == 52, CriticalMark::IntellectualDown);
  return result;
}

Cycle cycleOf(CriticalMark mark) {
  switch (mark) {
    case CriticalMark::PhysicalUp:
    case CriticalMark::PhysicalDown:
      return Cycle::Physical;
    case CriticalMark::IntellectualUp:
    case CriticalMark::IntellectualDown:
      return Cycle::Intellectual;
    case CriticalMark::EmotionalCrossing:
      break;
  }
  return Cycle::Emotional;
}

const char* printedMark(CriticalMark mark) {
  static const char* const kTexts[] = {"E* ", "P+ ", "I+ ", "P- ", "I- "};
  return kTexts[static_cast<int>(mark)];
}

const char* screenMark(CriticalMark mark) {
  static const char* const kTexts[] = {"E ", "P+ ", "I+ ", "P- ", "I- "};
  return kTexts[static_cast<int>(mark)];
}

}  // namespace trv
