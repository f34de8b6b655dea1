// The DayCode of a forecast day: one letter per cycle (physical, emotional,
// intellectual), H high, C critical, L low, or the two triple codes THJ (all
// three at their highest) and TLJ (all three at or next to their lowest).
#pragma once

#include <string>

#include "core/cycles.h"

namespace trv {

// The three capital letters of the day with these cycle values. A P or I of
// 51, which the cycles never give, counts as critical like its neighbours.
std::string dayCode(const CycleValues& values);

}  // namespace trv
