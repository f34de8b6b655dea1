// The texts of the main menu and the exit box, with where they stand.
#pragma once

#include "widgets/screen_text.h"

namespace trv::menu_texts {

// A key letter, re-drawn at its column of its item's row.
struct HotKey {
  int column = 0;  // 0: no key
  char key = 0;
};

struct MenuItem {
  ScreenText text;
  HotKey key;
  HotKey secondKey;
};

inline constexpr ScreenText kTitle{8, 26, "* * * M A I N  M E N U * * *"};

inline constexpr MenuItem kItems[] = {
    {{12, 30, "( )iorhythm"}, {31, 'B'}, {}},
    {{13, 30, "( )orecast"}, {31, 'F'}, {}},
    {{14, 30, "( )ompatibility"}, {31, 'C'}, {}},
    {{15, 30, "( )hat Is A Biorhythm?"}, {31, 'W'}, {}},
    {{16, 30, "( )rinter Setup"}, {31, 'P'}, {}},
    {{17, 30, "( )creen Blank or ( )ogo"}, {31, 'S'}, {49, 'L'}},
    {{18, 30, "( )atabase Maintenance"}, {31, 'D'}, {}},
    {{19, 30, "( )xit - Return To DOS"}, {31, 'E'}, {}},
};

// Where a click chooses an item: its text, or the part of it of each key.
inline constexpr ClickTarget kItemClicks[] = {
    clickOn(kItems[0].text, "B"),           clickOn(kItems[1].text, "F"),
    clickOn(kItems[2].text, "C"),           clickOn(kItems[3].text, "W"),
    clickOn(kItems[4].text, "P"),           clickOn(kItems[5].text, "( )creen Blank", "S"),
    clickOn(kItems[5].text, "( )ogo", "L"), clickOn(kItems[6].text, "D"),
    clickOn(kItems[7].text, "E"),
};

// Before the reason why an activity stopped, in the window of a failure.
inline constexpr const char* kActivityFailed = "Stopped by an error: ";

// Row 25 at the menu, until the next key, after a printout was saved as a
// PDF file because there is no print queue; the file name follows.
inline constexpr const char* kPrintoutSaved = "Printout saved as ";

inline constexpr ScreenText kThankYou{13, 15, "Thank you for using TRIVELO version 4.4"};

}  // namespace trv::menu_texts
