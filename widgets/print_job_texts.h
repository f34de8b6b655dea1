// The texts of the readiness panel, the printer failure banner and the short
// printer prompt.
#pragma once

namespace trv::print_text {

inline constexpr const char* kHeadingText = "   Please make sure the printer is:    ";
inline constexpr const char* kHeadingChart = "   Please make sure the printer is:     ";
inline constexpr const char* kChecks[] = {
    "          * Powered up                 ",
    "          * Loaded with paper          ",
    "          * On line                    ",
};
inline constexpr const char* kPressKey = " Press ANY KEY to Print or <ESC> to abort ";
inline constexpr const char* kNotResponding = " PRINTER IS NOT RESPONDING - PLEASE CHECK ";

inline constexpr const char* kShortPromptFirst = "Make sure printer is ready";
inline constexpr const char* kShortPromptSecond = "and PRESS ANY KEY to Print!";

}  // namespace trv::print_text
