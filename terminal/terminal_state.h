// The terminal as one program of the system leaves it for the program it
// starts: the frame it was left showing, and the modes the first program
// set up, which the last one to end puts back.
#pragma once

#include <termios.h>

#include <optional>

#include "pc/screen.h"

namespace trv {

struct TerminalState {
  // The frame the program left.
  Screen screen;
  CursorState cursor;
  // The terminal shows that frame as it is (not the too-small message).
  bool imageShown = true;
  // The first program switched the terminal to the alternate screen and the
  // application keypad.
  bool alternateScreen = false;
  // The terminal's mode before the first program made it raw.
  std::optional<termios> originalMode;
};

}  // namespace trv
