// The questions the two dialogs share.
#include "widgets/questions.h"

#include <span>

#include "core/numbers.h"
#include "pc/keys.h"
#include "widgets/palette.h"
#include "widgets/questions_texts.h"
#include "widgets/window.h"

namespace trv {

namespace {

namespace texts = question_texts;

// Draws the dialogs' questions and turns the typed keys into a date, a name, or a request to stop
// or use the database. Both date questions loop, redrawing hints and prompt through one helper,
// until validateDate accepts the date or Escape is pressed. The person and birthdate questions are
// split into a drawing call that clears the area and a reading call, so the drawing has to come
// first. The output question is only drawn; reading its answer is left to the caller.
constexpr int kAnswerRow = 14;

// The line; once an F10 has been pressed while it was typed, Enter ends it
// with the escape instead.
std::string readLineThenEscape(Console& console) {
  bool escaped = false;
  for (;;) {
    std::string line;
    try {
      line = console.readLine();
    } catch (const F10Escape&) {
      // Only remembered here: reading starts again, and the line that Enter finally ends is
      // dropped in favour of the escape.
      escaped = true;
      continue;
    }
    if (escaped) throw F10Escape{};
    return line;
  }
}

// A date question's repeat point: its hints, the abort hint, the field's
// place blanked and the prompt with the field's dashes.
void showDatePrompt(Console& console, std::span<const ScreenText> hints,
                    const ScreenText& abortHint, const DateFieldLayout& field,
                    const ScreenText& prompt) {
  console.use(palette::kHint);
  for (const ScreenText& hint : hints) printAt(console, hint);
  console.use(palette::kAbortHint);
  printAt(console, abortHint);
  // Has to precede the prompt, whose dashes stand in these columns, 48 to 61 for the date to use.
  console.blanksAt(field.row, field.monthColumn, 14);
  console.use(palette::kQuestion);
  printAt(console, prompt);
}

}  // namespace

EnteredDate askDateToUse(Console& console, const DateQuestion& question) {
  console.use(palette::kQuestion);
  printAt(console, question.question);
  if (!question.answerRowBlankedOnRepeat) console.blanksAt(kAnswerRow, 29, 37);
  for (;;) {
    if (question.answerRowBlankedOnRepeat) console.blanksAt(kAnswerRow, 29, 37);
    showDatePrompt(console, texts::kDateHints, texts::kDateAbortHint, kDateToUseField,
                   question.prompt);
    console.blanksAt(11, 36, 10);
    const EnteredDate date = enterDateToUse(console);
    // An abort is tested first, since its date is empty and would only raise the rejection
    // message; callers must check aborted before using the date.
    if (date.aborted || validateDate(console, date.date)) return date;
  }
}

void showPersonQuestion(Console& console, const ScreenText& question) {
  console.use(palette::kQuestion);
  printAt(console, question);
  for (int row = 13; row <= 20; ++row) console.blanksAt(row, 22, 38);
}

NameAnswer readName(Console& console, F10WhileTyping f10) {
  console.use(palette::kHint);
  for (const ScreenText& hint : texts::kNameHints) printAt(console, hint);
  console.use(palette::kQuestion);
  console.moveCursor(kAnswerRow, 31);
  std::string line =
      f10 == F10WhileTyping::ActsAfterEnter ? readLineThenEscape(console) : console.readLine();
  if (line == std::string(1, keys::kEscape)) return {NameAnswer::Kind::Escape, {}};
  if (toUpper(line) == texts::kDatabaseAnswer) return {NameAnswer::Kind::Database, {}};
  // Keeps the typed case, as only the comparison above used capitals; an empty line is not
  // filtered out.
  return {NameAnswer::Kind::Name, std::move(line)};
}

void showBirthdateQuestion(Console& console) {
  console.use(palette::kQuestion);
  printAt(console, texts::kBirthdateQuestion);
  console.blanksAt(kAnswerRow, 21, 38);
  console.blanksAt(18, 22, 37);
}

std::optional<Date> askBirthdate(Console& console) {
  for (;;) {
    showDatePrompt(console, texts::kBirthdateHints, texts::kBirthdateAbortHint, kBirthdateField,
                   texts::kBirthdatePrompt);
    const EnteredDate date = enterBirthdate(console);
    // No value means Escape alone; a refused date asks again.
    if (date.aborted) return std::nullopt;
    if (validateDate(console, date.date)) return date.date;
  }
}

void showOutputQuestion(Console& console, const ScreenText& title) {
  drawWindow(console, kOutputQuestionWindow);
  console.use(palette::kWindowText);
  printAt(console, title);
  printAt(console, texts::kOutputChoice);
}

}  // namespace trv
