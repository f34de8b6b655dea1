// The texts of the comparison launcher.
#pragma once

namespace trv::launcher_texts {

// Under the reason why the comparison program could not be started.
inline constexpr const char* kBackToMenu = "Press any key for the main menu";

}  // namespace trv::launcher_texts
