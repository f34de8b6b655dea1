// The logo's data: the block letters in 11 lines, the first half of the name
// on lines 1-5, the second on lines 7-11, and the texts on its frame.
#pragma once

#include <string>

namespace trv {

// Line 1-11 as code page 437 text.
std::string logoLine(int line);

inline constexpr const char* kLogoVersion = "Version 4.4";  // row 6, column 35
inline constexpr const char* kLogoMark = "(R)";             // row 8, column 62

}  // namespace trv
