// Cycle positions and critical-day marks.
#include "core/cycles.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace trv {

double cycleSwing(int64_t d, Cycle cycle) {
  const CycleSpec& cycleSpec = kCycles[static_cast<int>(cycle)];
  const double q = static_cast<double>(d) / cycleSpec.period;
  const double f = q - std::floor(q);
  const double s = std::sin(f * static_cast<double>(kFullTurn));
  return s * cycleSpec.amplitude;
}

int cycleValue(int64_t d, Cycle cycle) {
  int v = static_cast<int>(std::floor(cycleSwing(d, cycle))) + 50;
  if (v < 49) ++v;
  return v;
}

double cyclePercent(int64_t d, Cycle cycle) {
  const int period = kCycles[static_cast<int>(cycle)].period;
  // The remainder keeps the angle exact for every day count.
  const auto r = static_cast<double>(d % period);
  return 100.0 * std::sin(2.0 * std::numbers::pi * r / period);
}

CycleValues cycleValues(int64_t d) {
  return {cycleValue(d, Cycle::Physical), cycleValue(d, Cycle::Emotional),
          cycleValue(d, Cycle::Intellectual)};
}

namespace {
// Far beyond any day count the exponent alone might not fix the rounding.
constexpr int64_t kLargestInTable = int64_t{1} << 40;
}  // namespace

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
    // The binary exponent of the double d / period, from the whole periods
    // alone: that double never rounds up to the next power of two, as d is
    // at least 1 / period below it. Row 0 for d below one period.
    spot.periods = static_cast<uint64_t>(d) / period;
    spot.row = static_cast<size_t>(std::bit_width(spot.periods));
    spot.place = static_cast<uint64_t>(d) - spot.periods * period;
  }
  int8_t& known = known_[static_cast<size_t>(cycle)][spot.row * period + spot.place];
  if (known == 0) known = static_cast<int8_t>(cycleValue(d, cycle));
  return known;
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
