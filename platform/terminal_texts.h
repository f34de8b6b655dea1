// The texts of the terminal shell: the message shown instead of the screen
// while the terminal is too small, the messages on standard error, and why
// another program could not be started.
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
inline constexpr const char* kCannotStart = "cannot start";
// Each follows "cannot start <program>: ".
inline constexpr const char* kNotAProgramName = "not a program name";
inline constexpr const char* kOwnDirectoryUnknown = "the program's own directory is unknown";
// Each is followed by the system's reason.
inline constexpr const char* kCannotCreateHandOff = "cannot create the hand-off file: ";
inline constexpr const char* kCannotWriteHandOff = "cannot write the hand-off file: ";

}  // namespace trv::texts
