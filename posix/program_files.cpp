// Finding the files of the system relative to the running executable.
#include "posix/program_files.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

namespace trv {

namespace {

// Where the other programs stand, seen from the running one's directory:
// beside it (the build tree), and in an installed system trvl's bin/ and
// the helpers' directory (libexec/trivelo/) seen from each other.
constexpr const char* kProgramPlaces[] = {"", TRIVELO_BIN_TO_HELPERS "/",
                                          TRIVELO_HELPERS_TO_BIN "/"};

}  // namespace

std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string text(path, static_cast<size_t>(n));
  return text.substr(0, text.rfind('/') + 1);
}

std::string findSystemFile(const std::string& name, int mode) {
  const std::string directory = executableDirectory();
  if (directory.empty()) return {};
  int reason = ENOENT;
  for (const char* place : kProgramPlaces) {
    const std::string path = directory + place + name;
    if (access(path.c_str(), mode) == 0) return path;
    if (errno != ENOENT && reason == ENOENT) reason = errno;
  }
  errno = reason;
  return {};
}

}  // namespace trv
