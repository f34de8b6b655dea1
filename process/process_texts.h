// The texts of the process side: why another program could not be
// started.
#pragma once

namespace trv::texts {

inline constexpr const char* kCannotStart = "cannot start";
// Each follows "cannot start <program>: ".
inline constexpr const char* kNotAProgramName = "not a program name";
inline constexpr const char* kOwnDirectoryUnknown = "the program's own directory is unknown";
// Each is followed by the system's reason.
inline constexpr const char* kCannotCreateHandOff = "cannot create the hand-off file: ";
inline constexpr const char* kCannotWriteHandOff = "cannot write the hand-off file: ";

}  // namespace trv::texts
