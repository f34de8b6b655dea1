// The texts of the chart's calendar file.
#pragma once

namespace trv::ics_text {

inline constexpr const char* kProductId = "-//TRIVELO//TRIVELO Biorhythm Chart//EN";
// Event identifiers: the day, the birthdate, the name, then this.
inline constexpr const char* kUidEnd = "@trivelo";

// The person's name in capitals, this, "Critical day: " and the crossings
// of the day, joined by ", ".
inline constexpr const char* kNameEnd = ": ";
inline constexpr const char* kSummaryStart = "Critical day: ";
inline constexpr const char* kSummaryJoin = ", ";

// One per crossing: the cycle's name, its direction and the mark the chart
// prints, "physical ascending (P+)". The emotional mark stands on both
// crossings.
inline constexpr const char* kAscending = " ascending";
inline constexpr const char* kDescending = " descending";

// The description: the name in capitals, this, the birthdate.
inline constexpr const char* kBorn = ", born ";

// The calendar's name: the chart's screen title and the names, joined.
inline constexpr const char* kNamesJoin = ", ";

}  // namespace trv::ics_text
