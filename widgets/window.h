// widgets/: the screen pieces the programs share, built on the console:
// framed windows (this file), the main frame (frame.h), the date entry field
// (date_field.h), the questions both dialogs ask (questions.h), the
// print-job panel and its recovery (print_job.h), the refusal of a program
// started by hand (refusal.h), the colour roles (palette.h) and the texts at
// their places (screen_text.h).
//
// Framed windows drawn straight into the screen cells: six frame styles, a
// title on the top or bottom edge, a drop shadow, and an opening that grows
// out from the centre, paced like the PC's timer, with its sounds.
#pragma once

#include <string_view>

#include "pc/console.h"
#include "widgets/screen_text.h"

namespace trv {

struct WindowSpec {
  std::string_view title;  // kept alive by the caller while the window is drawn
  int titlePlace = 1;      // 1-6; negative: the same place, title colours inverted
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
void drawWindow(Console& console, const WindowSpec& window);

// The window in which the forecast and the comparison ask for the screen or
// the printer: rows 11 to 17, columns 15 to 65, exploding with the sweep.
inline constexpr WindowSpec kOutputQuestionWindow{.title = "",
                                                  .titlePlace = 2,
                                                  .top = 11,
                                                  .left = 15,
                                                  .bottom = 17,
                                                  .right = 65,
                                                  .attribute = 15,
                                                  .frameStyle = 3,
                                                  .shadow = -4,
                                                  .sound = 1};

inline constexpr ScreenText kPleaseWaitText{13, 35, "Please Wait"};

// The "Please Wait" window shown while another program is started: rows 11-15
// from column left to 55, exploding with the sweep, the text in 23 on 0.
// trvl and trvlmod3 open it at column 24, trvlmod2 at 25.
void showPleaseWait(Console& console, int attribute, int left = 24);

}  // namespace trv
