// The texts of the names list: its title, the maintenance form of its header,
// and the message when NAMES.DAT cannot be listed.
#pragma once

namespace trv::names_texts {

// Over the top border of the list's box, at row 1, column 27.
inline constexpr const char* kTitle = " Trivelo v.4.4 ";

inline constexpr const char* kMaintenanceHeader =
    "                       NAME DATABASE MAINTENANCE PROGRAM                        ";

// Shown on row 24 when NAMES.DAT cannot be opened for a listing.
inline constexpr const char* kUnreadable =
    " NAMES.DAT cannot be opened: no entries can be shown.                           ";

}  // namespace trv::names_texts
