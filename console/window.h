// Framed windows drawn straight into the screen cells: six frame styles, a
// title on the top or bottom edge, a drop shadow, and an opening that grows
// out from the centre, paced like the PC's timer, with its sounds.
#pragma once

#include <string>

#include "console/console.h"

namespace trv {

struct WindowSpec {
  std::string title;
  int titlePlace = 1;  // 1-6; negative: the same place, title colours inverted
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
  int attribute = 7;
  int frameStyle = 0;  // 0-5
  int shadow = 0;      // |2..5| shadow corner; negative also explodes
  int sound = 0;       // 0 none, 1 rising sweep, 2 click, 3 bell
};

// Leaves the cursor and the current colour alone.
void drawWindow(Console& console, const WindowSpec& spec);

// The "Please Wait" window shown while another program is started.
void showPleaseWait(Console& console, int attribute);

}  // namespace trv
