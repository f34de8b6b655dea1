// The main frame that trvl and trvlmod3 share: the double box of rows 4-23,
// the banner over its top border, the maker line over its bottom border,
// the clearing of its inside, and what covers it.
#pragma once

#include "pc/console.h"
#include "widgets/screen_text.h"

namespace trv {

inline constexpr ScreenText kBanner{4, 24, " TRIVELO version 4.4 "};
// Names the maker; 39 characters.
inline constexpr const char* kMakerLine = " Copyright (C) 2026 Trivelo Soft Works ";

// What stands where the main frame belongs. Each program keeps one, set by
// whatever covers the frame; after an F10 escape a menu drawn into the frame
// draws the frame anew first unless it is still there.
enum class Cover {
  MainFrame,    // the frame, with a menu, dialog or window inside it
  Window,       // a window over the menu that reaches past the frame's border
  WholeScreen,  // an activity of its own over the whole screen, or a cleared screen
};

// The box in the frame colours, the banner and maker line in the banner colours.
void drawMainFrame(Console& console);
// A clear screen with the main frame alone: what a menu is drawn over when
// F10 leaves anything but the main frame on the screen.
void showMainFrameOnly(Console& console);
// 60 blanks from column 11 on every row from firstRow to 22, in the work-area
// background (1, or 0 on monochrome); the foreground stays.
void clearFrameInside(Console& console, int firstRow);

}  // namespace trv
