// The texts of the chart and forecast request dialog, with the places they
// stand at.
#pragma once

#include "widgets/screen_text.h"

namespace trv::dialog_text {

// The request dialog's texts that differ between its chart and forecast
// variants; the questions it shares with the comparison dialog keep their
// texts in widgets/questions_texts.h.
struct DialogVariantTexts {
  ScreenText title;
  ScreenText dateQuestion;
  ScreenText datePrompt;  // with the date field's dashes
  ScreenText personQuestion;
};

inline constexpr DialogVariantTexts kChartDialog = {
    {8, 26, "* C H A R T  P R O G R A M *"},
    {12, 21, "      What is the starting date      "},
    {14, 27, "for the biorhythm?     -  -"},
    {12, 21, "      Who is this biorhythm for?      "},
};
inline constexpr DialogVariantTexts kForecastDialog = {
    {8, 26, "  *** FORECAST PROGRAM ***  "},
    {12, 21, "      What is the date to be         "},
    {14, 27, "for the forecast?      -  -"},
    {12, 21, "      Who is this forecast for?       "},
};

inline constexpr ScreenText kDaysQuestion{12, 21, "        How many days do you            "};
// The answer follows it on its row; askLine adds "? ".
inline constexpr ScreenText kDaysPrompt{14, 29, "want the chart to be"};
inline constexpr ScreenText kCoverQuestion{12, 21, "Do you want to print cover sheet (Y/n)?"};
inline constexpr ClickTarget kCoverClicks[] = {clickOn(kCoverQuestion, "(Y", "Y"),
                                               clickOn(kCoverQuestion, "n)", "N")};
inline constexpr ScreenText kOutputQuestion{12, 21, "    Print to (S)creen or (P)rinter?    "};
inline constexpr ClickTarget kOutputClicks[] = {clickOn(kOutputQuestion, "(S)creen", "S"),
                                                clickOn(kOutputQuestion, "(P)rinter?", "P")};

// The spacing question: each line, and its hot key re-drawn over it in
// foreground 15.
struct HotKeyLine {
  ScreenText line;
  ScreenText key;
};
inline constexpr HotKeyLine kSpacingLines[] = {
    {{12, 21, "     Press <     > to SINGLE space       "}, {12, 33, "ENTER"}},
    {{14, 21, "             < >   to DOUBLE space"}, {14, 35, "D"}},
    {{16, 21, "             < >   to double w/LINES"}, {16, 35, "L"}},
};
inline constexpr ClickTarget kSpacingClicks[] = {
    clickOn(kSpacingLines[0].line, "Press <     > to SINGLE space", "\r"),
    clickOn(kSpacingLines[1].line, "< >   to DOUBLE space", "D"),
    clickOn(kSpacingLines[2].line, "< >   to double w/LINES", "L"),
};

}  // namespace trv::dialog_text
