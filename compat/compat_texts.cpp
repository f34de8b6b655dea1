// The texts of trvlmod3.
#include "compat/compat_texts.h"

namespace trv::compat_texts {

const ScreenText kMenuTitle{8, 26, "C O M P A R I S O N  M E N U"};

const ScreenText kDateQuestion{12, 21, "      What will be the date          "};
// Starting at column 27, the hyphens land in columns 50 and 53; rewording the text moves them.
const ScreenText kDatePrompt{14, 27, "for the comparison?    -  -"};

// 38 characters, like the next two, so each fully covers columns 21 to 58.
const ScreenText kFirstPersonQuestion{12, 21, "  Who is first person for comparison? "};
const ScreenText kSecondPersonQuestion{12, 21, "  Who is second person to compare?    "};
const ScreenText kNoPersonQuestion{12, 21, "                                      "};
const ScreenText kCancelHint{18, 22, "   Press <ESC> to Cancel Operation   "};

const char* const kNamesHeader =
    "                        NAME COMPARISON SELECT PROGRAM                          ";
// Only the second pick shows this; the first uses kSelectBottomLine.
const char* const kSecondNameBottomLine =
    " Select second name... type in the corresponding number and press <Enter>       ";

const ScreenText kPrintTo{13, 31, "Print Comparison to"};

// Drawn before any printing starts, though the key is awaited only afterwards.
const ScreenText kPressAnyKey{23, 25, "- Press Any Key For Main Menu -"};

}  // namespace trv::compat_texts
