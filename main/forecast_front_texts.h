// The texts of the forecast front end: the output question and the message
// when trvlmod2 cannot be started.
#pragma once

#include "widgets/screen_text.h"

namespace trv::forecast_text {

// The output question's title; its choice is the comparison's too.
inline constexpr ScreenText kOutputQuestion{13, 32, "Print Forecast to"};
// A text centred in the window on its row.
struct CentredText {
  int row;
  const char* text;
};
inline constexpr CentredText kCannotStart{13, "Cannot start TRVLMOD2"};
inline constexpr CentredText kPressAnyKey{16, "Press any key"};

}  // namespace trv::forecast_text
