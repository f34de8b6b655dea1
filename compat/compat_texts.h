// The texts of trvlmod3: the comparison menu and its questions, the names
// list lines, the output choice and the key prompt under the report. Texts
// that share a place carry blanks so that each covers the one before.
#pragma once

namespace trv::compat_texts {

extern const char* const kMenuTitle;

// The comparison date question.
extern const char* const kDateQuestion;
extern const char* const kDateHints[3];  // rows 17-19
extern const char* const kDateAbortHint;
extern const char* const kDatePrompt;

// The person question, by person (first, second) and for the output stage.
extern const char* const kPersonQuestion[3];
extern const char* const kEnterFullName;
extern const char* const kOrEnterX;
extern const char* const kCancelHint;

// The typed birthdate question.
extern const char* const kBirthdateQuestion;
extern const char* const kBirthdateHints[2];  // rows 17 and 19
extern const char* const kBirthdateAbortHint;
extern const char* const kBirthdatePrompt;

// The names list of a pick.
extern const char* const kNamesHeader;
extern const char* const kSecondNameBottomLine;

// The output choice window.
extern const char* const kPrintTo;
extern const char* const kScreenOrPrinter;

// The report screen, under the report.
extern const char* const kPressAnyKey;

}  // namespace trv::compat_texts
