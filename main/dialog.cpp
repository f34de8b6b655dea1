// The chart and forecast request dialog inside the main box: the first date,
// the person (typed, or picked from the names database with X), the
// birthdate, and for a chart the number of days, the cover sheet, screen or
// printer and the spacing. The forecast variant hands over to the forecast
// front end after the birthdate. The date, person and birthdate questions
// are those it shares with the comparison dialog (widgets/questions.h). The
// F10 escape is armed once the first date is known.
#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/numbers.h"
#include "main/chart.h"
#include "main/chart_texts.h"
#include "pc/keys.h"
#include "widgets/palette.h"
#include "widgets/questions.h"

namespace trv {

namespace {

namespace text = dialog_text;

// The title box of the dialog.
constexpr Colours kHeaderColours{{15, 10}, {7, 0}};

const text::DialogVariantTexts& textsFor(DialogVariant variant) {
  return variant == DialogVariant::Forecast ? text::kForecastDialog : text::kChartDialog;
}

void drawHeader(Console& c, const text::DialogVariantTexts& t) {
  c.use(kHeaderColours);
  c.drawDoubleBox(7, 24, 1, 30);
  printAt(c, t.title);
  c.use(palette::kQuestion);
  for (int row = 12; row <= 21; ++row) c.blanksAt(row, 15, 48);
}

// The number of days, asked until it is 1 to kMostChartDays; nothing on Escape.
std::optional<int> askDays(Console& c) {
  const ScreenText& prompt = text::kDaysPrompt;
  for (bool again = false;; again = true) {
    c.use(palette::kQuestion);
    printAt(c, text::kDaysQuestion);
    c.blanksAt(17, 22, 40);
    c.blanksAt(19, 22, 40);
    // A refused answer is blanked, so the next one is not read over it.
    if (again) c.blanksAt(prompt.row, prompt.column, 31);
    c.moveCursor(prompt.row, prompt.column);
    const std::string answer = c.askLine(prompt.text);
    if (answer == std::string(1, keys::kEscape)) return std::nullopt;
    const int64_t days = leadingWholeNumber(answer);
    if (days >= 1 && days <= kMostChartDays) {
      c.blanksAt(prompt.row, prompt.column, 31);
      return static_cast<int>(days);
    }
  }
}

enum class Answer { Yes, No, Escape };

Answer askCoverSheet(Console& c) {
  printAt(c, text::kCoverQuestion);
  const Key key = c.waitKey(text::kCoverClicks);
  if (key.is(keys::kEscape)) return Answer::Escape;
  return key.upper() == 'N' ? Answer::No : Answer::Yes;
}

// 'S', 'P' or Escape; other keys beep.
char askOutput(Console& c) {
  printAt(c, text::kOutputQuestion);
  for (;;) {
    const Key key = c.waitKey(text::kOutputClicks);
    if (key.is(keys::kEscape)) return keys::kEscape;
    const char k = key.upper();
    if (k == 'S' || k == 'P') return k;
    c.beep();
  }
}

std::optional<Spacing> askSpacing(Console& c) {
  for (const text::HotKeyLine& line : text::kSpacingLines) printAt(c, line.line);
  c.use(palette::kHotKey);
  for (const text::HotKeyLine& line : text::kSpacingLines) printAt(c, line.key);
  const Key key = c.waitKey(text::kSpacingClicks);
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
  std::optional<Date> birth;
  if (state.databaseReturn) {
    // Back from a pick: the flag is cleared at once, so an Escape or F10
    // from here on leads to the menu and not into this dialog again.
    state.databaseReturn = false;
    request.firstDate = state.pendingFirstDate;
    request.name = state.picked.name;
    // A picked person's refused birthdate is typed instead, under its question.
    if (validateDate(c, state.picked.birthdate)) {
      birth = state.picked.birthdate;
    } else {
      showBirthdateQuestion(c);
      birth = askBirthdate(c);
    }
  } else {
    const EnteredDate first = askDateToUse(c, {t.dateQuestion, t.datePrompt, true});
    if (first.aborted) {
      if (first.abortedAtPlace == 1) state.dialogVariant = DialogVariant::Chart;
      return MenuForm::PartialA;
    }
    request.firstDate = first.date;
    armEscape(state);
    showPersonQuestion(c, t.personQuestion);
    NameAnswer answer = readName(c, F10WhileTyping::ActsAtOnce);
    switch (answer.kind) {
      case NameAnswer::Kind::Escape:
        return MenuForm::PartialA;
      case NameAnswer::Kind::Database:
        state.pendingFirstDate = request.firstDate;
        state.cover = Cover::WholeScreen;
        state.picked = selectPerson(c);
        state.databaseReturn = true;
        return MenuForm::Full;
      case NameAnswer::Kind::Name:
        break;
    }
    request.name = std::move(answer.name);
    showBirthdateQuestion(c);
    birth = askBirthdate(c);
  }
  if (!birth) return MenuForm::PartialA;
  request.birthdate = *birth;
  request.dayCount = daysBetween(*birth, request.firstDate);

  if (state.dialogVariant == DialogVariant::Forecast) return runForecastFrontEnd(state, request);
  return finishChartRequest(state, request);
}

}  // namespace trv
