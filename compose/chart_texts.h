// The texts of the chart body on the screen and on paper, with the columns
// they stand at.
#pragma once

namespace trv::chart_text {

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
