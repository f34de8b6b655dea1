// runOnTerminal: a program of the system on the terminal /dev/tty, in the
// strings of its terminfo entry and the charset of the locale, with the
// terminal restored however the program ends.
#include "terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "posix/fd.h"
#include "terminal/charset.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_texts.h"
#include "terminal/terminfo.h"

namespace trv {

namespace {

// TERM as the message shows it: a terminal type is a name of printable
// ASCII, and anything else in it is shown as '?', never sent as it stands.
std::string shownTerm(const char* term) {
  std::string shown(term);
  for (char& c : shown) {
    if (c < '!' || c > '~') c = '?';
  }
  return shown;
}

}  // namespace

int runOnTerminal(const char* programName, std::optional<TerminalState> inherited,
                  const std::function<void(TerminalBackend&)>& program) {
  const UniqueFd tty(open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!tty || !isatty(tty.get())) {
    std::fprintf(stderr, "%s: %s (/dev/tty: %s)\n", programName, texts::kNeedsTerminal,
                 std::strerror(tty ? ENOTTY : errno));
    return 1;
  }
  const int fd = tty.get();
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    std::fprintf(stderr, "%s: %s\n", programName, texts::kNoTerminalType);
    return 1;
  }
  TerminfoFacts facts;
  try {
    facts = readTerminfo(term, fd);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", programName, failure.what());
    return 1;
  }
  if (!facts.known || facts.cursorAddress.empty()) {
    std::fprintf(stderr, "%s: %s (TERM=%s)\n", programName,
                 facts.known ? texts::kNoCursorAddressing : texts::kUnknownTerminal,
                 shownTerm(term).c_str());
    return 1;
  }
  std::setlocale(LC_CTYPE, "");
  int status = 0;
  {
    TerminalBackend backend(fd, makeProfile(facts, localeCharset(), colourChoiceFromEnvironment()),
                            std::move(inherited));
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
