// The chart's screen and printer sides. On the screen the day lines scroll
// under a fixed heading and pause every screenful; on paper the job runs
// inside the readiness panel and its recovery.
#include "main/chart.h"

#include <string>

#include "compose/chart_job.h"
#include "compose/chart_texts.h"
#include "compose/cover_sheet.h"
#include "core/numbers.h"
#include "records/preparer_file.h"
#include "records/printer_settings.h"
#include "widgets/print_job.h"
#include "widgets/print_job_texts.h"

namespace trv {

namespace {

constexpr int kScreenAreaTop = 3;
constexpr int kScreenAreaBottom = 24;
constexpr int kScreenfulLines = 21;

// The chart on the screen: its heading and closing line, the date part of a
// day line, the cycle letters, and the median bar, the special-day lines and
// the critical marks in foreground 15.
constexpr Colours kHeadingColours{{14, 0}, {7, 0}};
constexpr Colours kDateColours{{14, kKeepColour}, {7, kKeepColour}};
constexpr Colours kEmotionalColours{{5, kKeepColour}, {7, kKeepColour}};
constexpr Colours kPhysicalColours{{11, kKeepColour}, {7, kKeepColour}};
constexpr Colours kIntellectualColours{{14, kKeepColour}, {7, kKeepColour}};
constexpr Colours kBrightColours{{15, kKeepColour}, {15, kKeepColour}};

class ScreenChart {
 public:
  explicit ScreenChart(Console& console) : c_(console) {}

  void run(const ChartRequest& request) {
    for (ChartWalk walk(request); walk.next();) {
      const ChartDay& day = walk.day();
      for (SpecialDay special : day.specialDays()) {
        composeSpecialDayLine(special, day.age, ChartMedium::Screen, line_);
        show();
      }
      composeDayLine(day, ChartMedium::Screen, line_);
      show();
    }
  }

 private:
  static const Colours& coloursOf(ChartRole role) {
    switch (role) {
      case ChartRole::Date:
        return kDateColours;
      case ChartRole::Emotional:
        return kEmotionalColours;
      case ChartRole::Physical:
        return kPhysicalColours;
      case ChartRole::Intellectual:
        return kIntellectualColours;
      case ChartRole::Mark:
      case ChartRole::Special:
      case ChartRole::Median:
        break;
    }
    return kBrightColours;
  }

  // The line run by run, then the pause check.
  void show() {
    size_t start = 0;
    for (const ChartRun& run : line_.runs) {
      c_.use(coloursOf(run.role));
      c_.printText(std::string_view(line_.text).substr(start, run.end - start));
      start = run.end;
    }
    c_.printLine();
    ++lines_;
    if (lines_ == kScreenfulLines) {
      lines_ = 1;
      c_.waitAnyKey();
    }
  }

  Console& c_;
  ChartLine line_;
  int lines_ = 0;
};

}  // namespace

void printChartJob(TrvlState& state, const ChartRequest& request) {
  const ChartPrintSetup setup{readPrinterSettings(), readPreparerMessage(), state.console.today()};
  const PrintedChart chart = composeChartJob(state.printer, request, setup);
  state.pageCounter = chart.pages;
  state.singleSheet = chart.singleSheet;
}

MenuForm printChart(TrvlState& state, const ChartRequest& request) {
  state.printer.nameJob(print_text::kChartJob + toUpper(request.name));
  runPrintJob(state.console, state.printer, PanelLayout::Chart,
              [&] { printChartJob(state, request); });
  return MenuForm::PartialA;
}

MenuForm showChartOnScreen(TrvlState& state, const ChartRequest& request) {
  Console& c = state.console;
  c.use(kHeadingColours);
  c.clearScreen();
  state.cover = Cover::WholeScreen;
  c.printAt(1, 1, chart_text::kScreenTitle + toUpper(request.name));
  c.printAt(1, chart_text::kScreenLegend.column, chart_text::kScreenLegend.text);
  c.printAt(2, 1, std::string(chart_text::kScreenRuleLength, '-'));
  {
    const TextAreaScope area(c, kScreenAreaTop, kScreenAreaBottom);
    ScreenChart(c).run(request);
    c.use(kHeadingColours);
    c.printText(chart_text::kScreenEnd);
    c.waitAnyKey();
  }
  c.clearScreen();
  return MenuForm::Full;
}

}  // namespace trv
