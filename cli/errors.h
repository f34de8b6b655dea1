// The two ways a command of the command line fails: a usage error (a bad
// option, argument or value: exit status 2) and any other failure (a
// missing entry, a file that cannot be read or written: exit status 1).
// Each message is one line that names the bad value.
#pragma once

#include <stdexcept>

namespace trv {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CommandFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace trv
