// The texts of the main menu and the exit box, with where they stand.
#pragma once

namespace trv::menu_texts {

struct MenuItem {
  int row;
  const char* text;  // at column 30
  int keyColumn;
  char key;
  int secondKeyColumn;  // 0: the item has one key letter
  char secondKey;
};

inline constexpr const char* kTitle = "* * * M A I N  M E N U * * *";  // row 8, column 26

inline constexpr MenuItem kItems[] = {
    {12, "( )iorhythm", 31, 'B', 0, 0},
    {13, "( )orecast", 31, 'F', 0, 0},
    {14, "( )ompatibility", 31, 'C', 0, 0},
    {15, "( )hat Is A Biorhythm?", 31, 'W', 0, 0},
    {16, "( )rinter Setup", 31, 'P', 0, 0},
    {17, "( )creen Blank or ( )ogo", 31, 'S', 49, 'L'},
    {18, "( )atabase Maintenance", 31, 'D', 0, 0},
    {19, "( )xit - Return To DOS", 31, 'E', 0, 0},
};

// Before the reason why an activity stopped, in the window of a failure.
inline constexpr const char* kActivityFailed = "Stopped by an error: ";

inline constexpr const char* kThankYou =
    "Thank you for using TRIVELO version 4.4";  // row 13, column 15

}  // namespace trv::menu_texts
