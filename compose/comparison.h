// The comparison figures: each person's positions in the 23-, 28- and 33-day
// cycles on the comparison date (the cycle swing floored onto the scale
// around 50, without the chart's lift of the negative half), the percentage
// per cycle from the difference of the two positions, and the overall figure.
#pragma once

#include <array>
#include <cstdint>

#include "core/calendar.h"
#include "core/cycles.h"

namespace trv {

// One position per cycle, in the order physical, emotional, intellectual.
using CyclePositions = std::array<int, 3>;

struct ComparisonPositions {
  // Days between the two dates; wider than 16 bits, as the positions depend
  // only on its remainders.
  int32_t dayCount = 0;
  CyclePositions positions{};
};

int comparisonPosition(int64_t dayCount, Cycle cycle);
ComparisonPositions comparisonPositions(const Date& birthdate, const Date& comparisonDate);

// 100 less the difference times the cycle's factor, rounded; below 0 for the
// largest differences.
int cyclePercentage(int difference, Cycle cycle);

struct ComparisonFigures {
  std::array<int, 3> percentages{};
  int overall = 0;
};

ComparisonFigures comparisonFigures(const CyclePositions& first, const CyclePositions& second);

}  // namespace trv
