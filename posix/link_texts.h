// The texts of the link rules: why a path was not followed, as they follow
// "<file>: " in a message of the record files, the printer and the command
// line.
#pragma once

namespace trv::link_texts {

inline constexpr const char* kOfAnotherUser =
    "is a link that belongs to another user, and is not used";
inline constexpr const char* kThroughLinkOfAnotherUser =
    "leads through a link that belongs to another user, and is not used";
inline constexpr const char* kToNothing =
    "is a link to a file that does not exist, which is not created";
inline constexpr const char* kToNoOrdinaryFile =
    "is a link to something that is not an ordinary file, and is not used";

}  // namespace trv::link_texts
