// The texts of the database maintenance screen: its bottom line of keys and
// the questions of adding, editing and deleting an entry.
#pragma once

namespace trv::maintenance_texts {

// The maintenance bottom line and its hot keys, re-drawn in foreground 15.
inline constexpr const char* kMaintenanceBottomLine =
    "  (ESC)ape = Main Menu   (A)dd an Entry   (D)elete an Entry   (E)dit an Entry   ";
struct HotKey {
  int column;
  const char* text;
};
inline constexpr HotKey kMaintenanceHotKeys[] = {{4, "ESC"}, {27, "A"}, {44, "D"}, {64, "E"}};

// Delete: the question at column 2, the answer read at column 38.
inline constexpr const char* kDeleteQuestion =
    " Which Entry do you want to Delete?                Enter ZERO to ABORT Delete!";

// Add and edit: the question at column 1, then the word and "?".
inline constexpr const char* kChangeQuestion = " Which Entry do you want to ";
inline constexpr const char* kAddWord = "Add";
inline constexpr const char* kEditWord = "Edit";
inline constexpr const char* kChangeQuestionEnd = "?";
// Add only, at column 37.
inline constexpr const char* kAddHint = "IMPORTANT: Use the lowest number blank line";
inline constexpr const char* kNamePrompt = "INPUT FULL NAME? ";
// At column 22, under the birthdate answer.
inline constexpr const char* kBirthdateHint = "Input Date as: MMDDYYYY (no spaces)";
inline constexpr const char* kBirthdatePrompt = "BIRTHDATE";

// Shown on row 23 when a change cannot be written; a key goes back to the list.
inline constexpr const char* kUnwritable =
    " NAMES.DAT cannot be written: the entry is unchanged.   Press any key.          ";

}  // namespace trv::maintenance_texts
