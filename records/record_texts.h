// The reasons a record file could not be used, as they follow "<file>: " in
// a message.
#pragma once

namespace trv::record_texts {

// Each is followed by ": " and the system's reason.
inline constexpr const char* kCannotOpen = "cannot open";
inline constexpr const char* kCannotRead = "cannot read";
inline constexpr const char* kCannotWrite = "cannot write";
inline constexpr const char* kNotAFile = "is not an ordinary file";
// A start record that another run of the system holds for its next
// program.
inline constexpr const char* kInUse = "is in use by another run of TRIVELO";

}  // namespace trv::record_texts
