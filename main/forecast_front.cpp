// The forecast front end of trvl: the output question, the header on the
// screen (and on paper), the DayCode written into FORECAST.DAT, and the start
// of trvlmod2, which continues the screen below the header.
#include <exception>
#include <string>

#include "compose/forecast.h"
#include "core/numbers.h"
#include "main/chart_activities.h"
#include "main/forecast_front_texts.h"
#include "pc/keys.h"
#include "records/start_records.h"
#include "widgets/palette.h"
#include "widgets/print_job.h"
#include "widgets/print_job_texts.h"
#include "widgets/questions.h"
#include "widgets/questions_texts.h"
#include "widgets/window.h"

namespace trv {

namespace {

namespace text = forecast_text;

// The message of a failed start stands in the question window's place,
// drawn at once, with the bell.
constexpr WindowSpec kNotStartedWindow = [] {
  WindowSpec window = kOutputQuestionWindow;
  window.shadow = 4;
  window.sound = 3;
  return window;
}();
constexpr int kWindowLeft = kOutputQuestionWindow.left;
constexpr int kWindowRight = kOutputQuestionWindow.right;

// Each header line on its row of the screen, cut at the screen's edge, and
// right after it on paper when there is paper.
void drawHeader(Console& c, PrinterStream* paper, const ChartRequest& request) {
  if (paper) printForecastHeaderTop(*paper);
  for (const ForecastHeaderLine& line : forecastHeaderLines(request)) {
    c.printAt(
        line.row, line.column,
        std::string_view(line.text).substr(0, static_cast<size_t>(kColumns - line.column + 1)));
    if (paper) printForecastHeaderLine(*paper, line);
  }
  c.printLine();
  c.printLine();
}

void printCentred(Console& c, int row, const std::string& line) {
  constexpr int kInside = kWindowRight - kWindowLeft - 1;
  const std::string shown = line.substr(0, kInside - 2);
  c.printAt(row, kWindowLeft + 1 + (kInside - static_cast<int>(shown.size())) / 2, shown);
}

// The reason on rows 14 and 15, broken at the last blank that lets the first
// row hold as much as it can.
void printReason(Console& c, const std::string& reason) {
  constexpr size_t kRoom = kWindowRight - kWindowLeft - 3;
  if (reason.size() <= kRoom) {
    printCentred(c, 14, reason);
    return;
  }
  const size_t blank = reason.rfind(' ', kRoom);
  const size_t cut = blank == std::string::npos || blank == 0 ? kRoom : blank;
  printCentred(c, 14, reason.substr(0, cut));
  printCentred(c, 15, reason.substr(reason[cut] == ' ' ? cut + 1 : cut));
}

void reportNotStarted(Console& c, const std::string& reason) {
  drawWindow(c, kNotStartedWindow);
  c.use(palette::kWindowText);
  printCentred(c, text::kCannotStart.row, text::kCannotStart.text);
  printReason(c, reason);
  printCentred(c, text::kPressAnyKey.row, text::kPressAnyKey.text);
  c.flushKeys();
  c.waitAnyKey();
}

// The output screen with its header, the request written (noted in
// written), trvlmod2 started. Returns the reason when trvlmod2 could not be
// started.
std::string showAndHandOff(TrvlState& state, const ChartRequest& request, char choice,
                           bool& written) {
  Console& c = state.console;
  state.cover = Cover::WholeScreen;
  c.clearScreen();
  const TextAreaScope area(c, 1, 24);
  c.detectAdapter();
  c.use(palette::kText);
  c.clearScreen();
  drawHeader(c, choice == 'P' ? &state.printer : nullptr, request);
  writeForecastRequest(choice, forecastOf(request).code);
  written = true;
  return state.programs.startProgram("trvlmod2", c.handOver());
}

MenuForm backToMenu(TrvlState& state) {
  state.dialogVariant = DialogVariant::Chart;
  return MenuForm::Full;
}

}  // namespace

MenuForm runForecastFrontEnd(TrvlState& state, const ChartRequest& request) {
  Console& c = state.console;
  showOutputQuestion(c, text::kOutputQuestion);
  char choice = 0;
  while (choice != 'S' && choice != 'P') {
    choice = c.waitKey(question_texts::kOutputClicks).upper();
  }

  std::string reason;
  bool written = false;
  if (choice == 'S') {
    try {
      reason = showAndHandOff(state, request, choice, written);
    } catch (const std::exception& failure) {
      reason = failure.what();
    }
  } else {
    state.printer.nameJob(print_text::kForecastJob + toUpper(request.name));
    shortPrinterPrompt(c);
    // Once trvlmod2 runs it carries the header's job on; in trvl the job
    // goes no further, however this ends.
    const PrintJobScope job(state.printer);
    try {
      reason = showAndHandOff(state, request, choice, written);
    } catch (const std::exception&) {
      // A failure after the printer choice abandons the forecast quietly.
      if (written) withdrawForecastRequest();
      return backToMenu(state);
    }
  }
  if (written) withdrawForecastRequest();
  reportNotStarted(c, reason);
  return backToMenu(state);
}

}  // namespace trv
