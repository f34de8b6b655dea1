// The texts of the names list: its title, the maintenance form of its header,
// and the message when NAMES.DAT cannot be listed.
#pragma once

#include "widgets/screen_text.h"

namespace trv::names_texts {

// Over the top of the list screen.
inline constexpr ScreenText kTitle{1, 27, " Trivelo v.4.4 "};

inline constexpr const char* kMaintenanceHeader =
    "                       NAME DATABASE MAINTENANCE PROGRAM                        ";

// Shown when NAMES.DAT cannot be opened for a listing.
inline constexpr ScreenText kUnreadable{
    24, 1, " NAMES.DAT cannot be opened: no entries can be shown.                           "};
inline constexpr ScreenText kInUse{
    24, 1, " NAMES.DAT is in use by another run: no entries can be shown.                   "};

}  // namespace trv::names_texts
