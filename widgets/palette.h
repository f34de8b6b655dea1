// The palette: the colour roles that recur across the screens of all three
// programs, each with its colour pair and its monochrome pair. A screen
// takes a role with console.use(palette::kQuestion); colours that one screen
// alone uses are named beside that screen.
#pragma once

#include "pc/console.h"

namespace trv::palette {

inline constexpr int kKeep = kKeepColour;

// The cleared screen, before a screen of its own is drawn.
inline constexpr Colours kBlack{{0, 0}, {0, 0}};
// Text as the system leaves the screen: the refusal, a reason on row 25.
inline constexpr Colours kPlain{{7, 0}, {7, 0}};
// The background of the work area, where rows are cleared with blanks; the
// foreground stays.
inline constexpr Colours kWorkArea{{kKeep, 1}, {kKeep, 0}};
// The main frame of trvl and trvlmod3: the double box of rows 4-23.
inline constexpr Colours kFrame{{7, 1}, {7, 0}};
// The product banner and the maker line on the main frame.
inline constexpr Colours kBanner{{15, 1}, {15, 0}};
// The title box of a menu, in both modes, and the title in it: the box's
// background stays.
inline constexpr Colours kTitleBox{{0, 7}, {0, 7}};
inline constexpr Colours kTitle{{15, kKeep}, {15, kKeep}};
// Questions and menu entries.
inline constexpr Colours kQuestion{{11, 1}, {7, 0}};
// Hints under a question, such as "   Press <Enter> for Current Date   ".
inline constexpr Colours kHint{{14, 0}, {7, 0}};
// The abort hint "Press <ESC> to abort!".
inline constexpr Colours kAbortHint{{14, 1}, {7, 0}};
// Text on the work area: pages, lists, the forecast and comparison screens.
inline constexpr Colours kText{{14, 1}, {7, 0}};
// Entry fields: the place-holders and the typed characters.
inline constexpr Colours kEntry{{15, 1}, {15, 0}};
// Hot-key letters re-drawn over a menu or prompt text; the background stays.
inline constexpr Colours kHotKey{{15, kKeep}, {15, kKeep}};
// Texts inside a window drawn on black.
inline constexpr Colours kWindowText{{14, 0}, {7, 0}};
// The printer error banner, blinking yellow (blinking white).
inline constexpr Colours kPrinterError{{30, 0}, {23, 0}};
// "Please Wait" while another program is started, blinking white.
inline constexpr Colours kPleaseWait{{23, 0}, {23, 0}};

}  // namespace trv::palette
