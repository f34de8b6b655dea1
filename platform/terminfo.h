// What the terminfo database says about the terminal in TERM: how many
// colours it shows, which strings its function and cursor keys send, and
// how its keypad is switched to sending them. Kept apart because the
// terminfo header defines macros that clash with ordinary names.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pc/backend.h"

namespace trv {

struct TerminfoFacts {
  int colours = 0;  // 0 when the terminal has none or is unknown
  std::vector<std::pair<std::string, InputEvent>> keys;
  std::string keypadOn;
  std::string keypadOff;
};

// The facts for the terminal named term (null or unknown: no colours, no
// keys) on the open terminal fd.
TerminfoFacts readTerminfo(const char* term, int fd);

}  // namespace trv
