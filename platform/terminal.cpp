// runOnTerminal: a program of the system on the terminal /dev/tty, with the
// terminal restored however the program ends.
#include "platform/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/handoff.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_texts.h"
#include "platform/terminfo.h"
#include "posix/fd.h"

namespace trv {

// Builds one backend over the opened terminal and any inherited hand-off, then brackets the
// program's run between the backend's start and finish. A normal return leads to finish(true); an
// exception leads to finish(false), a message and status 1. An exception from finish(true) itself
// lands in the same handlers, so finish(false) can follow it.
int runOnTerminal(const char* programName, const std::function<void(Backend&)>& program) {
  std::optional<TerminalHandOff> inherited = takeInheritedHandOff();
  const UniqueFd tty(open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!tty || !isatty(tty.get())) {
    std::fprintf(stderr, "%s: %s (/dev/tty: %s)\n", programName, texts::kNeedsTerminal,
                 std::strerror(tty ? ENOTTY : errno));
    return 1;
  }
  const int fd = tty.get();
  int status = 0;
  {
    // The backend gets the bare descriptor number, while tty keeps ownership and outlives this
    // inner block.
    TerminalBackend backend(fd, readTerminfo(std::getenv("TERM"), fd), std::move(inherited));
    try {
      backend.start();
      program(backend);
      backend.finish(true);
    } catch (const std::exception& failure) {
      backend.finish(false);
      std::fprintf(stderr, "%s: %s\n", programName, failure.what());
      status = 1;
    } catch (...) {
      backend.finish(false);
      std::fprintf(stderr, "%s: %s\n", programName, texts::kUnexpectedStop);
      status = 1;
    }
  }
  return status;
}

}  // namespace trv
