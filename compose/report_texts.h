// The texts of the comparison report, on the screen and on paper.
#pragma once

namespace trv::report_text {

inline constexpr const char* kTitle = "COMPATIBILITY COMPARISON!";
inline constexpr const char* kComparing = "COMPARING:";
inline constexpr const char* kForDate = "FOR DATE:";
inline constexpr const char* kNamesJoint = " & ";
// Before the percentage of each cycle, and after it.
inline constexpr const char* kCycleLines[3] = {"THE 23-DAY PHYSICAL CYCLE IS",
                                               "THE 28-DAY EMOTIONAL CYCLE IS",
                                               "THE 33-DAY INTELLECTUAL CYCLE IS"};
inline constexpr const char* kCycleLineEnd = "% COMPATIBLE.";
inline constexpr const char* kOverallLine = "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS";
inline constexpr const char* kOverallLineEnd = "%.";
inline constexpr char kRule = '-';  // 60 of them above and below the names and date
inline constexpr int kRuleLength = 60;

}  // namespace trv::report_text
