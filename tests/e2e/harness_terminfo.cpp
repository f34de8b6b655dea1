// The harness's look at the terminfo entry of its terminal, apart from the
// rest because the terminfo header defines macros with ordinary names.
#include <string>

#include "tests/e2e/harness.h"
// After the harness: its names would be taken by the terminfo macros.
#include <curses.h>
#include <term.h>

namespace trv::e2e {

std::string terminfoString(const char* name) {
  static TERMINAL* const terminal = [] {
    int error = 0;
    setupterm("xterm-256color", -1, &error);
    return cur_term;
  }();
  set_curterm(terminal);
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace trv::e2e
