// The texts of trvlmod3: the comparison menu and its own questions (those it
// shares with trvl's request dialog are in widgets/questions_texts.h), the
// names list lines, the output choice and the key prompt under the report.
// Texts that share a place carry blanks so that each covers the one before.
#pragma once

#include "widgets/screen_text.h"

namespace trv::compat_texts {

// The comparison menu's title, in its box.
extern const ScreenText kMenuTitle;

// The comparison date question; the shared questions keep their hints.
extern const ScreenText kDateQuestion;
extern const ScreenText kDatePrompt;

// The person question: the first person's, the second's, and the blanks of
// the output stage.
extern const ScreenText kFirstPersonQuestion;
extern const ScreenText kSecondPersonQuestion;
extern const ScreenText kNoPersonQuestion;
extern const ScreenText kCancelHint;

// The names list of a pick.
extern const char* const kNamesHeader;
extern const char* const kSecondNameBottomLine;

// The output question's title; its choice is the forecast's too.
extern const ScreenText kPrintTo;

// The report screen, under the report.
extern const ScreenText kPressAnyKey;

}  // namespace trv::compat_texts
