// The record files through which the three programs hand control to each
// other, and the refusal of trvlmod2 and trvlmod3 when started by hand.
#pragma once

#include <cstddef>

#include "console/console.h"

namespace trv {

// Record 1: the output flag, the day code, 124 bytes no one owns.
inline constexpr const char* kForecastFile = "FORECAST.DAT";
inline constexpr size_t kForecastRecordLength = 128;
// Record 1: the start token of trvlmod3.
inline constexpr const char* kCompatFile = "COMPAT.DAT";
inline constexpr size_t kCompatRecordLength = 1;

// In 7 on 0 on a cleared screen: the two lines that send the user to trvl.
void showRefusal(Console& console);

}  // namespace trv
