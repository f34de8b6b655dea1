// The texts of the comparison launcher.
#pragma once

#include "widgets/screen_text.h"

namespace trv::launcher_texts {

// Under the reason why something could not be done, in the failure window.
inline constexpr ScreenText kBackToMenu{14, 12, "Press any key for the main menu"};

}  // namespace trv::launcher_texts
