// Finding another program of the system and replacing this process with it.
#include "process/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "posix/fd.h"
#include "posix/program_files.h"
#include "process/process_texts.h"
#include "terminal/signals.h"

namespace trv {

std::string startProgramWithHandOff(const std::string& name, const HandOff& handOff) {
  const std::string failure = std::string(texts::kCannotStart) + " " + name + ": ";
  if (name.empty() || name.find('/') != std::string::npos) return failure + texts::kNotAProgramName;
  if (executableDirectory().empty()) return failure + texts::kOwnDirectoryUnknown;
  const std::string path = findSystemFile(name, X_OK);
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

std::string ProgramStarter::startProgram(const std::string& name, const ConsoleState& state) {
  printer_.flush();
  return startProgramWithHandOff(
      name, HandOff{terminal_.stateForNextProgram(state.screen, state.cursor), state.typeAhead});
}

}  // namespace trv
