// NAMES.DAT and the names list: the 128-byte PersonEntry records (name 23,
// birthdate text 10, 95 spare bytes), the list screen of all 34 places in
// two columns, and the select screen that hands a person back.
#pragma once

#include <string>

#include "console/console.h"

namespace trv {

inline constexpr const char* kNamesFile = "NAMES.DAT";
inline constexpr int kNamesRecordLength = 128;
inline constexpr int kNameEntries = 34;

struct PersonEntry {
  std::string name;       // 23 characters
  std::string birthdate;  // 10 characters, expected MMDDYYYY and two blanks
  // Empty for display: the birthdate's first two characters are blanks.
  bool isEmpty() const;
};

// The person a pick hands back.
struct PickedPerson {
  std::string name;
  int month = 0;
  int day = 0;
  int year = 0;
};

// Entry n; a record beyond the end of the file, or n outside 1-34, reads as
// an empty entry.
PersonEntry readPersonEntry(int n);
// Writes entry n whole: fields cut or padded with blanks, spare bytes blank.
void writePersonEntry(int n, const PersonEntry& entry);
PickedPerson personFromEntry(const PersonEntry& entry);

enum class ListMode { Select, Maintenance };

// The list screen with its header and entries; in select mode also its
// bottom line (the maintenance screen draws its own).
void showNamesList(Console& console, ListMode mode);
// Rewrites the entries of the list screen (its step 6 on) over an unchanged
// header, box and labels.
void showNameEntries(Console& console);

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
