// Finding another program of the system and replacing this process with it.
#include "platform/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/signals.h"
#include "platform/terminal_texts.h"
#include "posix/fd.h"

namespace trv {

namespace {

// The directory of the running executable, with a trailing slash.
std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string text(path, static_cast<size_t>(n));
  return text.substr(0, text.rfind('/') + 1);
}

// Where the other programs stand, seen from the running one's directory:
// beside it (the build tree), and in an installed system trvl's bin/ and
// the helpers' directory (libexec/trivelo/) seen from each other.
constexpr const char* kProgramPlaces[] = {"", TRIVELO_BIN_TO_HELPERS "/",
                                          TRIVELO_HELPERS_TO_BIN "/"};

// The first file of that name in the places that allows the access mode;
// empty with errno set when there is none (the reason of a file that is
// there but cannot be used wins over a missing one).
std::string findProgram(const std::string& directory, const std::string& name, int mode = X_OK) {
  int reason = ENOENT;
  for (const char* place : kProgramPlaces) {
    const std::string path = directory + place + name;
    if (access(path.c_str(), mode) == 0) return path;
    if (errno != ENOENT && reason == ENOENT) reason = errno;
  }
  errno = reason;
  return {};
}

}  // namespace

std::string findSystemFile(const std::string& name) {
  const std::string directory = executableDirectory();
  if (directory.empty()) return {};
  return findProgram(directory, name, R_OK);
}

std::string startProgramWithHandOff(const std::string& name, const TerminalHandOff& handOff) {
  const std::string failure = std::string(texts::kCannotStart) + " " + name + ": ";
  if (name.empty() || name.find('/') != std::string::npos) return failure + texts::kNotAProgramName;
  const std::string directory = executableDirectory();
  if (directory.empty()) return failure + texts::kOwnDirectoryUnknown;
  const std::string path = findProgram(directory, name);
  if (path.empty()) return failure + std::strerror(errno);

  std::string error;
  const UniqueFd file(createHandOffFile(handOff, error));
  if (!file) return failure + error;
  setenv(kHandOffVariable, std::to_string(file.get()).c_str(), 1);
  char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
  // A signal that comes before the started program has its handlers in
  // place waits for them: the blocked set survives exec.
  holdSignals();
  execv(path.c_str(), argv);
  const int reason = errno;
  releaseSignals();
  unsetenv(kHandOffVariable);
  return failure + std::strerror(reason);
}

}  // namespace trv
