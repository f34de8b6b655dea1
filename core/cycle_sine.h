// The sine behind every cycle figure, as the C library's sin gives it. The
// programs read it from tables made when they are built
// (core/cycle_tables_generator.cpp), so that they need not load the maths
// library at each start: a cycle's swing for each place and row of
// exponent (core/cycles.h), and the percentage of each place of every
// cycle (core/trend.h). The tests check the tables against sin itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/cycles.h"

namespace trv {

// The rows of the swing tables: the bit widths of the whole periods of the
// day counts they hold, below kLargestInTable.
inline constexpr int64_t kLargestInTable = int64_t{1} << 40;
inline constexpr int kSwingRows = 37;
// The places of the longest period of the chart's cycles.
inline constexpr int kSwingPlaces = 33;
static_assert(uint64_t{kLargestInTable} / 23 < uint64_t{1} << (kSwingRows - 1));

// The fraction of its period that day count d has passed: d / period in
// double precision, less its whole part.
inline double turnFraction(int64_t d, int period) {
  const double q = static_cast<double>(d) / period;
  return q - std::floor(q);
}

// The angle whose sine the swing of that fraction is.
inline double swingAngle(double fraction) { return fraction * static_cast<double>(kFullTurn); }

// floor(sine x amplitude): the whole steps of a cycle's swing.
inline int swingSteps(double sine, double amplitude) {
  return static_cast<int>(std::floor(sine * amplitude));
}

// The angle of place r of a period, whose sine times 100 is its percentage.
inline double placeAngle(int r, int period) { return 2.0 * std::numbers::pi * r / period; }

}  // namespace trv
