// The texts of the database maintenance screen: its bottom line of keys and
// the questions of adding, editing and deleting an entry.
#pragma once

#include "widgets/screen_text.h"

namespace trv::maintenance_texts {

// The maintenance bottom line and its hot keys, re-drawn in foreground 15.
inline constexpr ScreenText kMaintenanceBottomLine{
    23, 1, "  (ESC)ape = Main Menu   (A)dd an Entry   (D)elete an Entry   (E)dit an Entry   "};
inline constexpr ScreenText kMaintenanceHotKeys[] = {
    {23, 4, "ESC"}, {23, 27, "A"}, {23, 44, "D"}, {23, 64, "E"}};
inline constexpr ClickTarget kMaintenanceClicks[] = {
    clickOn(kMaintenanceBottomLine, "(ESC)ape = Main Menu", "\x1b"),
    clickOn(kMaintenanceBottomLine, "(A)dd an Entry", "A"),
    clickOn(kMaintenanceBottomLine, "(D)elete an Entry", "D"),
    clickOn(kMaintenanceBottomLine, "(E)dit an Entry", "E"),
};

// Delete: the question, the answer read at column 38.
inline constexpr ScreenText kDeleteQuestion{
    23, 2, " Which Entry do you want to Delete?                Enter ZERO to ABORT Delete!"};

// Add and edit: the question, then the word and "?".
inline constexpr ScreenText kChangeQuestion{23, 1, " Which Entry do you want to "};
inline constexpr const char* kAddWord = "Add";
inline constexpr const char* kEditWord = "Edit";
inline constexpr const char* kChangeQuestionEnd = "?";
// Add only.
inline constexpr ScreenText kAddHint{23, 37, "IMPORTANT: Use the lowest number blank line"};
inline constexpr ScreenText kNamePrompt{23, 2, "INPUT FULL NAME? "};
// Under the birthdate answer, which is read after the prompt at column 2.
inline constexpr ScreenText kBirthdateHint{23, 22, "Input Date as: MMDDYYYY (no spaces)"};
inline constexpr const char* kBirthdatePrompt = "BIRTHDATE";

// Shown when a change cannot be written, when another run holds the file
// too long, and when another run changed the entry since the list showed
// it (the list then shows it as it is); a key goes back to the list.
inline constexpr ScreenText kUnwritable{
    23, 1, " NAMES.DAT cannot be written: the entry is unchanged.   Press any key.          "};
inline constexpr ScreenText kInUse{
    23, 1, " NAMES.DAT is in use by another run: the entry is unchanged.   Press any key.   "};
inline constexpr ScreenText kChangedMeanwhile{
    23, 1, " Another run has just changed this entry: it is kept as shown.   Press any key. "};

}  // namespace trv::maintenance_texts
