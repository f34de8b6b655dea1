// The texts of the readiness panel, the printer failure banner and the short
// printer prompt.
#pragma once

#include "widgets/screen_text.h"

namespace trv::print_text {

// The panel's heading, in the explanatory text's layout and the chart's.
inline constexpr ScreenText kHeadingText{12, 21, "   Please make sure the printer is:    "};
inline constexpr ScreenText kHeadingChart{12, 21, "   Please make sure the printer is:     "};
inline constexpr ScreenText kChecks[] = {
    {14, 21, "          * Powered up                 "},
    {15, 21, "          * Loaded with paper          "},
    {16, 21, "          * On line                    "},
};
inline constexpr ScreenText kPressKey{18, 20, " Press ANY KEY to Print or <ESC> to abort "};
// A click on "<ESC> to abort" is Escape; any other click is any key.
inline constexpr ClickTarget kPressKeyClicks[] = {clickOn(kPressKey, "<ESC> to abort", "\x1b")};
inline constexpr ScreenText kNotResponding{20, 20, " PRINTER IS NOT RESPONDING - PLEASE CHECK "};
// In its place when a settings file is no ordinary file, or a link that is
// not followed: a blank, the file's name, one of these, and blanks to 42
// columns.
inline constexpr const char* kNotAFile = " IS NOT AN ORDINARY FILE!";
inline constexpr const char* kLinkRefused = " IS A LINK NOT FOLLOWED!";

// The titles the print queue shows for the jobs; the person's name, as
// printed, follows the chart's and the forecast's.
inline constexpr const char* kChartJob = "TRIVELO chart for ";
inline constexpr const char* kForecastJob = "TRIVELO forecast for ";
inline constexpr const char* kComparisonJob = "TRIVELO compatibility";
inline constexpr const char* kTextJob = "TRIVELO biorhythm text";

inline constexpr ScreenText kShortPromptFirst{13, 27, "Make sure printer is ready"};
inline constexpr ScreenText kShortPromptSecond{15, 27, "and PRESS ANY KEY to Print!"};

}  // namespace trv::print_text
