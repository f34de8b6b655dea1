// The main frame that trvl and trvlmod3 share: the double box of rows 4-23,
// the banner over its top border, the maker line over its bottom border,
// and the clearing of its inside.
#pragma once

#include "pc/console.h"

namespace trv {

inline constexpr const char* kBannerText = " TRIVELO version 4.4 ";
// Names the maker; 39 characters.
inline constexpr const char* kMakerLine = " Copyright (C) 2026 Trivelo Soft Works ";

// The box in 7 on 1 (7 on 0), the banner and maker line in 15 on 1 (15 on 0).
void drawMainFrame(Console& console);
// A clear screen with the main frame alone: what partial form B of the main
// menu is drawn over when F10 leaves a screen of its own (the logo, the
// chart on the screen, the names list).
void showMainFrameOnly(Console& console);
// 60 blanks from column 11 on every row from firstRow to 22, in the work-area
// background (1, or 0 on monochrome); the foreground stays.
void clearFrameInside(Console& console, int firstRow);

}  // namespace trv
