// people/: the names database screens shared by trvl and trvlmod3: the
// names list of all 34 places of NAMES.DAT in two columns, and the select
// screen that hands a person back.
#pragma once

#include <span>
#include <vector>

#include "pc/console.h"
#include "records/names_file.h"

namespace trv {

enum class ListMode { Select, Maintenance };

// The list screen with its header and entries; in select mode also its
// bottom line (the maintenance screen draws its own). Returns the entries
// shown, none when the file could not be read.
std::vector<PersonEntry> showNamesList(Console& console, ListMode mode);
// Rewrites the entries of the list screen (its step 6 on) over an unchanged
// header, box and labels, and returns them.
std::vector<PersonEntry> showNameEntries(Console& console);
// The clicks on the list's entries: each types its number and Enter, for
// the questions that ask for an entry's number.
std::span<const ClickTarget> entryClicks();

// The bottom line of the list screens, with its keys or its question.
inline constexpr Colours kNamesBarColours{{0, 3}, {7, 0}};

inline constexpr const char* kSelectHeader =
    "                         NAME DATABASE SELECT PROGRAM                           ";
inline constexpr const char* kSelectBottomLine =
    " Select a name by typing in the corresponding number and pressing <Enter>       ";

// The select screen: the list, then an entry number read at row 23, column
// 75 until it is 1 or more; the header and bottom line may be another
// program's own.
PickedPerson selectPerson(Console& console, const char* header = kSelectHeader,
                          const char* bottomLine = kSelectBottomLine);

}  // namespace trv
