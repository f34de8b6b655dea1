// The texts of the chart and forecast request dialog and of the chart body
// on the screen and on paper, with the columns they stand at.
#pragma once

namespace trv::chart_text {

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

// A text at a column of the current line.
struct PlacedText {
  int column;
  const char* text;
};

// The chart on the screen.
inline constexpr const char* kScreenTitle = "BIORHYTHM FOR ";              // row 1, column 1
inline constexpr PlacedText kScreenLegend = {42, "Down < CRITICAL > Up"};  // row 1
inline constexpr int kScreenRuleLength = 79;                               // row 2
inline constexpr const char* kScreenEnd =
    "----------------  End - Press Any Key to return to Main Menu  ----------------";

// A page heading on paper.
inline constexpr const char* kPageLabel = "PAGE #";
inline constexpr PlacedText kForLabel = {10, "- FOR "};
inline constexpr PlacedText kPreparedLabel = {52, "DATE PREPARED: "};
inline constexpr PlacedText kColumnHeads[] = {{6, "DATE"}, {32, "(-)"}, {51, "(0)"}, {70, "(+)"}};
inline constexpr char kLineRule = '-';  // 78 of them under a day in double-with-lines spacing
inline constexpr int kLineRuleLength = 78;

// Special-day lines: paper and screen.
inline constexpr PlacedText kNewYearPrinted = {40, "**** HAPPY NEW YEAR ****"};
inline constexpr PlacedText kNewYearShown = {42, "** HAPPY NEW YEAR **"};
inline constexpr PlacedText kFridayThe13th = {34, "** BEWARE??? FRIDAY THE THIRTEENTH **"};
// The age stands between the two parts as a number.
inline constexpr PlacedText kBirthdayStart = {41, "** HAPPY"};
inline constexpr const char* kBirthdayEnd = "BIRTHDAY **";

}  // namespace trv::chart_text
