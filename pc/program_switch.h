// The process side of the emulated PC: starting another program of the
// system in place of the running one, the screen kept. The console's state
// is what crosses over; process/ does it for real, the tests catch it.
#pragma once

#include <string>
#include <vector>

#include "pc/keys.h"
#include "pc/screen.h"

namespace trv {

// What one program leaves for the next: the screen and cursor as they were,
// and the keys typed but not yet read, as the PC's keyboard buffer keeps them
// across a program switch.
struct ConsoleState {
  Screen screen;
  CursorState cursor;
  std::vector<Key> typeAhead;
};

class ProgramSwitch {
 public:
  virtual ~ProgramSwitch() = default;

  // Replace this program with the named program beside it, handing over the
  // console's state. Returns only when the program could not be started,
  // with the reason.
  virtual std::string startProgram(const std::string& name, const ConsoleState& state) = 0;
};

}  // namespace trv
