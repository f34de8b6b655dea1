// The questions that the request dialog of trvl and the comparison dialog
// of trvlmod3 ask alike, inside the main frame: the date to use, the person
// (a name, or X for the names database), and a typed birthdate. Each stands
// at the same places in both: the question on row 12, the answer on row 14,
// hints on rows 17 to 19 and the abort hint on row 21. What differs between
// the dialogs comes as parameters. Also the output question in its window,
// which the forecast and the comparison ask alike.
#pragma once

#include <optional>
#include <string>

#include "core/calendar.h"
#include "pc/console.h"
#include "widgets/date_field.h"
#include "widgets/screen_text.h"

namespace trv {

// The date a dialog is about: its own question and prompt line (the
// prompt's dashes fall between the groups of the date-to-use field).
struct DateQuestion {
  ScreenText question;
  ScreenText prompt;
  // The chart dialog blanks the answer row each time the date is asked anew
  // after a refusal; the comparison blanks it once, before the first.
  bool answerRowBlankedOnRepeat;
};

// The date typed with the date-to-use field, asked until the calendar
// accepts it. Escape gives an aborted EnteredDate with the place it was
// pressed at.
EnteredDate askDateToUse(Console& console, const DateQuestion& question);

// The person question on row 12, with rows 13 to 20 blanked under it.
void showPersonQuestion(Console& console, const ScreenText& question);

struct NameAnswer {
  enum class Kind { Name, Database, Escape };
  Kind kind = Kind::Name;
  std::string name;  // as typed, blanks kept; empty is a name too
};

// How an F10 pressed while the name is typed is acted upon: at once, or
// once Enter has finished the line.
enum class F10WhileTyping { ActsAtOnce, ActsAfterEnter };

// The name hints, then the line typed at row 14, column 31: a name, X (in
// either case) for the names database, or Escape.
NameAnswer readName(Console& console, F10WhileTyping f10);

// The birthdate question on row 12, with its answer row and row 18 blanked.
void showBirthdateQuestion(Console& console);
// The birthdate typed from the question's repeat point on (its hints, the
// abort hint and the prompt), asked until the calendar accepts it; nothing
// on Escape.
std::optional<Date> askBirthdate(Console& console);

// The output question of the forecast and the comparison: its window
// (kOutputQuestionWindow), the title and "(S)creen or (P)rinter?" under it.
// The answer's clicks are question_texts::kOutputClicks.
void showOutputQuestion(Console& console, const ScreenText& title);

}  // namespace trv
