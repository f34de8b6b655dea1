// The texts of the chart's calendar file.
#pragma once

namespace trv::ics_text {

inline constexpr const char* kProductId = "-//TRIVELO//TRIVELO Biorhythm Chart//EN";
// Event identifiers: the day, the birthdate, the name, then this.
inline constexpr const char* kUidEnd = "@trivelo";

// "Critical day: " and the crossings of the day, joined by ", ".
inline constexpr const char* kSummaryStart = "Critical day: ";
inline constexpr const char* kSummaryJoin = ", ";

// One per crossing: the cycle's name, its direction and the mark the chart
// prints, "physical ascending (P+)". The emotional mark stands on both
// crossings.
inline constexpr const char* kAscending = " ascending";
inline constexpr const char* kDescending = " descending";

// The description: the name in capitals, this, the birthdate.
inline constexpr const char* kBorn = ", born ";

// Failures of libical.
inline constexpr const char* kCannotBuild = "cannot build the calendar";
inline constexpr const char* kCannotWrite = "cannot write the calendar";

}  // namespace trv::ics_text
