// The texts of the forecast front end: the output question and the message
// when trvlmod2 cannot be started.
#pragma once

namespace trv::forecast_text {

inline constexpr const char* kOutputQuestion = "Print Forecast to";     // row 13, column 32
inline constexpr const char* kOutputChoice = "(S)creen or (P)rinter?";  // row 15, column 30
inline constexpr const char* kCannotStart = "Cannot start TRVLMOD2";    // row 13
inline constexpr const char* kPressAnyKey = "Press any key";            // row 16

}  // namespace trv::forecast_text
