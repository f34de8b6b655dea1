// The texts of the questions that the request dialog of trvl and the
// comparison dialog of trvlmod3 share, at their places, and the choice of
// the output question that the forecast and the comparison ask. Texts that
// share a place carry blanks so that each covers the one before.
#pragma once

#include "widgets/screen_text.h"

namespace trv::question_texts {

// Under the date to use.
inline constexpr ScreenText kDateHints[] = {
    {17, 22, "   Press <Enter> for Current Date   "},
    {18, 22, "    or ENTER DATE AS MM-DD-YYYY     "},
    {19, 22, " Example: June 9, 1995 = 06-09-1995 "},
};
// Also covers what stood after it.
inline constexpr ScreenText kDateAbortHint{21, 30, "Press <ESC> to abort!                "};

// Under a person question.
inline constexpr ScreenText kNameHints[] = {
    {17, 22, "           ENTER FULL NAME           "},
    {18, 22, "   OR ENTER `X' FOR NAME DATABASE!   "},
};
// The name that opens the names database (compared in upper case).
inline constexpr const char* kDatabaseAnswer = "X";

inline constexpr ScreenText kBirthdateQuestion{12, 21, "        What is the birthdate         "};
inline constexpr ScreenText kBirthdateHints[] = {
    {17, 22, "      ENTER DATE AS MM-DD-YYYY       "},
    {19, 22, " Example: July 4, 1776 = 07-04-1776  "},
};
inline constexpr ScreenText kBirthdateAbortHint{21, 30, "Press <ESC> to abort!"};
// The dashes fall between the groups of the birthdate field.
inline constexpr ScreenText kBirthdatePrompt{14, 29, "to use?   -  -    "};

// The output question's choice, under the title of its window.
inline constexpr ScreenText kOutputChoice{15, 30, "(S)creen or (P)rinter?"};
inline constexpr ClickTarget kOutputClicks[] = {clickOn(kOutputChoice, "(S)creen", "S"),
                                                clickOn(kOutputChoice, "(P)rinter?", "P")};

}  // namespace trv::question_texts
