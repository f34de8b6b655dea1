// The logo's data: the block letters in 11 lines, the first half of the name
// on lines 1-5, the second on lines 7-11, and the texts on its frame.
#pragma once

#include <string>

#include "widgets/screen_text.h"

namespace trv {

// Line 1-11 as code page 437 text.
std::string logoLine(int line);

inline constexpr ScreenText kLogoVersion{6, 35, "Version 4.4"};
inline constexpr ScreenText kLogoMark{8, 62, "(R)"};

}  // namespace trv
