// Run values in the environment: "<process id>:<value>".
#include "posix/run_state.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace trv {

namespace {

// Marks each value stored in the environment with the process id, and gives a value back only when
// its mark matches the caller's own id.
std::string mark() { return std::to_string(getpid()) + ":"; }

}  // namespace

void setRunValue(const char* name, const std::string& value) {
  setenv(name, (mark() + value).c_str(), 1);
}

std::optional<std::string> runValue(const char* name) {
  const char* text = std::getenv(name);
  if (!text) return std::nullopt;
  const std::string_view held(text);
  const std::string prefix = mark();
  // The colon is part of the prefix, so process 12 does not take "123:x" for its own.
  if (!held.starts_with(prefix)) return std::nullopt;
  return std::string(held.substr(prefix.size()));
}

void clearRunValue(const char* name) { unsetenv(name); }

}  // namespace trv
