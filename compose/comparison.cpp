// Comparison positions and percentages.
#include "compose/comparison.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"

namespace trv {

namespace {
// Single-precision factors: with them no percentage falls on a half.
constexpr std::array<float, 3> kFactors = {2.77f, 2.56f, 2.38f};
constexpr int kFullCompatibility = 100;
constexpr int kZeroLine = 50;
// Both loops below go by this list, but the enum value picks the array slot, so each value has to
// stay within 0-2.
constexpr Cycle kCycleOrder[] = {Cycle::Physical, Cycle::Emotional, Cycle::Intellectual};
}  // namespace

int comparisonPosition(int64_t dayCount, Cycle cycle) {
  return cycleSwingSteps(dayCount, cycle) + kZeroLine;
}

ComparisonPositions comparisonPositions(const Date& birthdate, const Date& comparisonDate) {
  ComparisonPositions result;
  result.dayCount = daysBetween(birthdate, comparisonDate);
  for (Cycle cycle : kCycleOrder) {
    result.positions[static_cast<size_t>(cycle)] = comparisonPosition(result.dayCount, cycle);
  }
  return result;
}

int cyclePercentage(int difference, Cycle cycle) {
  // Widened only after the single-precision rounding, so the float's tiny error survives: an
  // intellectual difference of 25 gives just under 40.5, not a tie.
  const double factor = static_cast<double>(kFactors[static_cast<size_t>(cycle)]);
  return static_cast<int>(roundHalfEven(kFullCompatibility - difference * factor));
}

ComparisonFigures comparisonFigures(const CyclePositions& first, const CyclePositions& second) {
  ComparisonFigures figures;
  int sum = 0;
  for (Cycle cycle : kCycleOrder) {
    const auto k = static_cast<size_t>(cycle);
    // The absolute difference makes the result the same whichever person comes first.
    figures.percentages[k] = cyclePercentage(std::abs(first[k] - second[k]), cycle);
    sum += figures.percentages[k];
  }
  // Averages the percentages already rounded: differences of 10 in each cycle give 72, 74 and 76,
  // so 222 / 3 = 74. A third of a whole number is never a tie.
  figures.overall = static_cast<int>(roundHalfEven(sum / 3.0));
  return figures;
}

}  // namespace trv
