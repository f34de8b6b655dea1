// The texts of trvlmod3.
#include "compat/compat_texts.h"

namespace trv::compat_texts {

const char* const kMenuTitle = "C O M P A R I S O N  M E N U";

const char* const kDateQuestion = "      What will be the date          ";
const char* const kDateHints[3] = {"   Press <Enter> for Current Date   ",
                                   "    or ENTER DATE AS MM-DD-YYYY     ",
                                   " Example: June 9, 1995 = 06-09-1995 "};
const char* const kDateAbortHint = "Press <ESC> to abort!                ";
const char* const kDatePrompt = "for the comparison?    -  -";

const char* const kPersonQuestion[3] = {"  Who is first person for comparison? ",
                                        "  Who is second person to compare?    ",
                                        "                                      "};
const char* const kEnterFullName = "           ENTER FULL NAME           ";
const char* const kOrEnterX = "   OR ENTER `X' FOR NAME DATABASE!   ";
const char* const kCancelHint = "   Press <ESC> to Cancel Operation   ";

const char* const kBirthdateQuestion = "        What is the birthdate         ";
const char* const kBirthdateHints[2] = {"      ENTER DATE AS MM-DD-YYYY       ",
                                        " Example: July 4, 1776 = 07-04-1776  "};
const char* const kBirthdateAbortHint = "Press <ESC> to abort!";
const char* const kBirthdatePrompt = "to use?   -  -    ";

const char* const kNamesHeader =
    "                        NAME COMPARISON SELECT PROGRAM                          ";
const char* const kSecondNameBottomLine =
    " Select second name... type in the corresponding number and press <Enter>       ";

const char* const kPrintTo = "Print Comparison to";
const char* const kScreenOrPrinter = "(S)creen or (P)rinter?";

const char* const kPressAnyKey = "- Press Any Key For Main Menu -";

}  // namespace trv::compat_texts
