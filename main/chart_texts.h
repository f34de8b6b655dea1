// The texts of the chart and forecast request dialog, with the places they
// stand at.
#pragma once

namespace trv::dialog_text {

// The request dialog's texts that differ between its chart and forecast
// variants.
struct DialogVariantTexts {
  const char* title;           // row 8, column 26
  const char* dateQuestion;    // row 12, column 21
  const char* datePrompt;      // row 14, column 27, with the field's dashes
  const char* personQuestion;  // row 12, column 21
};

inline constexpr DialogVariantTexts kChartDialog = {
    "* C H A R T  P R O G R A M *",
    "      What is the starting date      ",
    "for the biorhythm?     -  -",
    "      Who is this biorhythm for?      ",
};
inline constexpr DialogVariantTexts kForecastDialog = {
    "  *** FORECAST PROGRAM ***  ",
    "      What is the date to be         ",
    "for the forecast?      -  -",
    "      Who is this forecast for?       ",
};

// Hints of the first date, rows 17 to 19 at column 22.
inline constexpr const char* kDateHints[] = {
    "   Press <Enter> for Current Date   ",
    "    or ENTER DATE AS MM-DD-YYYY     ",
    " Example: June 9, 1995 = 06-09-1995 ",
};
// Row 21, column 30; the long form also covers what stood after it.
inline constexpr const char* kAbortHintLong = "Press <ESC> to abort!                ";
inline constexpr const char* kAbortHint = "Press <ESC> to abort!";

// Hints of the name, rows 17 and 18 at column 22.
inline constexpr const char* kNameHints[] = {
    "           ENTER FULL NAME           ",
    "   OR ENTER `X' FOR NAME DATABASE!   ",
};
// The name that opens the names database (compared in upper case).
inline constexpr const char* kDatabaseAnswer = "X";

inline constexpr const char* kBirthdateQuestion = "        What is the birthdate         ";
inline constexpr const char* kBirthdateHint = "      ENTER DATE AS MM-DD-YYYY       ";     // row 17
inline constexpr const char* kBirthdateExample = " Example: July 4, 1776 = 07-04-1776  ";  // row 19
inline constexpr const char* kBirthdatePrompt = "to use?   -  -    ";  // row 14, column 29

inline constexpr const char* kDaysQuestion = "        How many days do you            ";
// askLine adds "? ".
inline constexpr const char* kDaysPrompt = "want the chart to be";
inline constexpr const char* kCoverQuestion = "Do you want to print cover sheet (Y/n)?";
inline constexpr const char* kOutputQuestion = "    Print to (S)creen or (P)rinter?    ";

// The spacing question: each line at column 21, its hot key re-drawn in
// foreground 15.
struct HotKeyLine {
  int row;
  const char* text;
  int keyColumn;
  const char* key;
};
inline constexpr HotKeyLine kSpacingLines[] = {
    {12, "     Press <     > to SINGLE space       ", 33, "ENTER"},
    {14, "             < >   to DOUBLE space", 35, "D"},
    {16, "             < >   to double w/LINES", 35, "L"},
};

}  // namespace trv::dialog_text
