// The main frame that trvl and trvlmod3 share: the double box of rows 4-23,
// the banner over its top border, the maker line over its bottom border,
// and the clearing of its inside.
#pragma once

#include "console/console.h"

namespace trv {

inline constexpr const char* kBannerText = " TRIVELO version 4.4 ";
// Names the maker; 39 characters.
inline constexpr const char* kMakerLine = " Copyright (C) 2026 Trivelo Soft Works ";

// The box in 7 on 1 (7 on 0), the banner and maker line in 15 on 1 (15 on 0).
void drawMainFrame(Console& console);
// 60 blanks from column 11 on every row from firstRow to 22, in the work-area
// background (1, or 0 on monochrome); the foreground stays.
void clearFrameInside(Console& console, int firstRow);

}  // namespace trv
