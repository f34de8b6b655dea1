// The texts of the terminal shell: the message shown instead of the screen
// while the terminal is too small, and the messages on standard error.
#pragma once

namespace trv::texts {

inline constexpr const char* kTerminalTooSmall =
    "TRIVELO needs a terminal of at least 80 columns and 25 rows - please enlarge this window";
// Each follows "<program>: ".
inline constexpr const char* kNeedsTerminal = "needs a terminal";
inline constexpr const char* kNoTerminalType = "the terminal type is not set in TERM";
// Each is followed by " (TERM=<its value>)".
inline constexpr const char* kUnknownTerminal = "the terminal type is not in the terminfo database";
inline constexpr const char* kNoCursorAddressing =
    "needs a terminal that can move its cursor to any place";
inline constexpr const char* kTerminalGone = "the terminal has gone away";
inline constexpr const char* kUnexpectedStop = "stopped by an unexpected error";

}  // namespace trv::texts
