// The chart and forecast request dialog inside the main box: the first date,
// the person (typed, or picked from the names database with X), the
// birthdate, and for a chart the number of days, the cover sheet, screen or
// printer and the spacing. The forecast variant hands over to the forecast
// front end after the birthdate. The F10 escape is armed once the first
// date is known.
#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/numbers.h"
#include "main/chart.h"
#include "main/chart_texts.h"
#include "pc/keys.h"
#include "widgets/date_field.h"

namespace trv {

namespace {

namespace text = dialog_text;

constexpr int kMaxDays = 32767;

const text::DialogVariantTexts& textsFor(DialogVariant variant) {
  return variant == DialogVariant::Forecast ? text::kForecastDialog : text::kChartDialog;
}

void useQuestionColour(Console& c) { c.setColours(11, 1, 7, 0); }
void useHintColour(Console& c) { c.setColours(14, 0, 7, 0); }
void useAbortHintColour(Console& c) { c.setColours(14, 1, 7, 0); }

void drawHeader(Console& c, const text::DialogVariantTexts& t) {
  c.setColours(15, 10, 7, 0);
  c.drawDoubleBox(7, 24, 1, 30);
  c.printAt(8, 26, t.title);
  useQuestionColour(c);
  for (int row = 12; row <= 21; ++row) c.blanksAt(row, 15, 48);
}

// The first date, asked until it is accepted; nothing on Escape.
std::optional<Date> askFirstDate(TrvlState& state, const text::DialogVariantTexts& t) {
  Console& c = state.console;
  c.printAt(12, 21, t.dateQuestion);
  for (;;) {
    c.blanksAt(14, 29, 37);
    useHintColour(c);
    int row = 17;
    for (const char* hint : text::kDateHints) c.printAt(row++, 22, hint);
    useAbortHintColour(c);
    c.printAt(21, 30, text::kAbortHintLong);
    c.blanksAt(14, 48, 14);
    useQuestionColour(c);
    c.printAt(14, 27, t.datePrompt);
    c.setBackground(c.pick(1, 0));
    c.blanksAt(11, 36, 10);
    const EnteredDate date = enterDateToUse(c);
    if (date.aborted) {
      if (date.abortedAtPlace == 1) state.dialogVariant = DialogVariant::Chart;
      return std::nullopt;
    }
    if (validateDate(c, date.date)) return date.date;
  }
}

// The name line; the Escape character alone when the user pressed Escape.
std::string askName(Console& c, const text::DialogVariantTexts& t) {
  c.printAt(12, 21, t.personQuestion);
  for (int row = 13; row <= 20; ++row) c.blanksAt(row, 22, 38);
  useHintColour(c);
  c.printAt(17, 22, text::kNameHints[0]);
  c.printAt(18, 22, text::kNameHints[1]);
  useQuestionColour(c);
  c.moveCursor(14, 31);
  return c.readLine();
}

void drawBirthdateQuestion(Console& c) {
  c.printAt(12, 21, text::kBirthdateQuestion);
  c.blanksAt(14, 21, 38);
  c.blanksAt(18, 22, 37);
}

EnteredDate askBirthdate(Console& c) {
  useHintColour(c);
  c.printAt(17, 22, text::kBirthdateHint);
  c.printAt(19, 22, text::kBirthdateExample);
  useAbortHintColour(c);
  c.printAt(21, 30, text::kAbortHint);
  c.blanksAt(14, 37, 14);
  useQuestionColour(c);
  c.printAt(14, 29, text::kBirthdatePrompt);
  return enterBirthdate(c);
}

// The number of days, asked until it is 1 to 32,767; nothing on Escape.
std::optional<int> askDays(Console& c) {
  for (bool again = false;; again = true) {
    useQuestionColour(c);
    c.printAt(12, 21, text::kDaysQuestion);
    c.blanksAt(17, 22, 40);
    c.blanksAt(19, 22, 40);
    // A refused answer is blanked, so the next one is not read over it.
    if (again) c.blanksAt(14, 29, 31);
    c.moveCursor(14, 29);
    const std::string answer = c.askLine(text::kDaysPrompt);
    if (answer == std::string(1, keys::kEscape)) return std::nullopt;
    const int64_t days = leadingWholeNumber(answer);
    if (days >= 1 && days <= kMaxDays) {
      c.blanksAt(14, 29, 31);
      return static_cast<int>(days);
    }
  }
}

enum class Answer { Yes, No, Escape };

Answer askCoverSheet(Console& c) {
  c.printAt(12, 21, text::kCoverQuestion);
  const Key key = c.waitKey();
  if (key.is(keys::kEscape)) return Answer::Escape;
  return key.upper() == 'N' ? Answer::No : Answer::Yes;
}

// 'S', 'P' or Escape; other keys beep.
char askOutput(Console& c) {
  c.printAt(12, 21, text::kOutputQuestion);
  for (;;) {
    const Key key = c.waitKey();
    if (key.is(keys::kEscape)) return keys::kEscape;
    const char k = key.upper();
    if (k == 'S' || k == 'P') return k;
    c.beep();
  }
}

std::optional<Spacing> askSpacing(Console& c) {
  for (const text::HotKeyLine& line : text::kSpacingLines) c.printAt(line.row, 21, line.text);
  c.setForeground(15);
  for (const text::HotKeyLine& line : text::kSpacingLines) {
    c.printAt(line.row, line.keyColumn, line.key);
  }
  const Key key = c.waitKey();
  if (key.is(keys::kEscape)) return std::nullopt;
  switch (key.upper()) {
    case 'D':
      return Spacing::Double;
    case 'L':
      return Spacing::DoubleWithLines;
    default:
      return Spacing::Single;
  }
}

// From here on F10 abandons whatever runs, printing included.
void armEscape(TrvlState& state) {
  Console& c = state.console;
  c.armF10();
  state.printer.setOperationHook([&c] { c.checkEscape(); });
}

// The questions after the birthdate, up to the chart itself.
MenuForm finishChartRequest(TrvlState& state, ChartRequest& request) {
  Console& c = state.console;
  const std::optional<int> days = askDays(c);
  if (!days) return MenuForm::PartialA;
  request.days = *days;
  const Answer cover = askCoverSheet(c);
  if (cover == Answer::Escape) return MenuForm::PartialA;
  request.coverSheet = cover == Answer::Yes;
  request.output = ChartOutput::Printer;
  if (!request.coverSheet) {
    const char output = askOutput(c);
    if (output == keys::kEscape) return MenuForm::Full;
    if (output == 'S') {
      request.output = ChartOutput::Screen;
      return showChartOnScreen(state, request);
    }
  }
  const std::optional<Spacing> spacing = askSpacing(c);
  if (!spacing) return MenuForm::PartialA;
  request.spacing = *spacing;
  return printChart(state, request);
}

}  // namespace

MenuForm runRequestDialog(TrvlState& state) {
  Console& c = state.console;
  const text::DialogVariantTexts& t = textsFor(state.dialogVariant);
  drawHeader(c, t);

  ChartRequest request;
  Date birth;
  bool haveBirthdate = false;
  if (state.databaseReturn) {
    // Back from a pick: the flag is cleared at once, so an Escape or F10
    // from here on leads to the menu and not into this dialog again.
    state.databaseReturn = false;
    request.firstDate = state.pendingFirstDate;
    request.name = state.picked.name;
    birth = state.picked.birthdate;
    haveBirthdate = true;
  } else {
    const std::optional<Date> first = askFirstDate(state, t);
    if (!first) return MenuForm::PartialA;
    request.firstDate = *first;
    useQuestionColour(c);
    armEscape(state);
    const std::string name = askName(c, t);
    if (name == std::string(1, keys::kEscape)) return MenuForm::PartialA;
    if (toUpper(name) == text::kDatabaseAnswer) {
      state.pendingFirstDate = request.firstDate;
      state.cover = Cover::WholeScreen;
      state.picked = selectPerson(c);
      state.databaseReturn = true;
      return MenuForm::Full;
    }
    request.name = name;
    drawBirthdateQuestion(c);
  }

  for (;;) {
    if (!haveBirthdate) {
      const EnteredDate typed = askBirthdate(c);
      if (typed.aborted) return MenuForm::PartialA;
      birth = typed.date;
    }
    if (validateDate(c, birth)) break;
    // A picked person's refused birthdate is typed instead, under its question.
    if (haveBirthdate) {
      useQuestionColour(c);
      drawBirthdateQuestion(c);
    }
    haveBirthdate = false;
  }
  request.birthdate = birth;
  request.dayCount = daysBetween(birth, request.firstDate);

  if (state.dialogVariant == DialogVariant::Forecast) return runForecastFrontEnd(state, request);
  return finishChartRequest(state, request);
}

}  // namespace trv
