// The texts of the chart's curves, and the font they are written in.
#pragma once

#include <array>

namespace trv::curves_text {

// Found by family name through fontconfig.
inline constexpr const char* kFontFamily = "DejaVu Sans";

// The title is the chart's screen title ("BIORHYTHM FOR " and the name);
// below it: "Born 01-01-1970  ·  06-09-1995 to 07-08-1995  ·  30 days".
inline constexpr const char* kBorn = "Born ";
inline constexpr const char* kSeparator = "  \u00b7  ";
inline constexpr const char* kTo = " to ";
inline constexpr const char* kOneDay = " day";
inline constexpr const char* kDays = " days";

// The legend: each cycle's letter and name, then the critical days.
inline constexpr const char* kCritical = "critical day";

// The value axis, from the top.
inline constexpr std::array<const char*, 5> kPercentLabels = {"+100%", "+50%", "0", "-50%",
                                                              "-100%"};

// Failures; cairo's reason follows kCannotDraw.
inline constexpr const char* kNoDays = "a chart of no days has no curves";
inline constexpr const char* kCannotDraw = "cannot draw the curves: ";

}  // namespace trv::curves_text
