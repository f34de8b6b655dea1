// The display of the emulated PC: what shows the cell screen and sounds the
// bell. The terminal (terminal/terminal_backend.h) is the real one; the
// tests have a headless one.
#pragma once

#include "pc/screen.h"

namespace trv {

class Display {
 public:
  virtual ~Display() = default;

  // Make the display show this screen and cursor.
  virtual void present(const Screen& screen, const CursorState& cursor) = 0;
  virtual void bell() = 0;
  // Colours the display can show: 16 or more, 8, or 0 for none.
  virtual int colourCount() = 0;
};

}  // namespace trv
