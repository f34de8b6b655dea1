// The chart body: one line per day with its date, critical marks and the
// letters P, E and I about the median bar, and the special-day lines before
// it. On the screen it scrolls under a fixed heading and pauses every
// screenful; on paper it is cut into numbered pages. Nothing is kept per
// day, so a chart of any length needs the same memory.
#include "main/chart.h"

#include <cstdlib>
#include <string>

#include "core/calendar.h"
#include "core/cycles.h"
#include "core/numbers.h"
#include "main/chart_texts.h"
#include "records/printer_settings.h"
#include "widgets/print_job.h"

namespace trv {

namespace {

using chart_text::PlacedText;

enum class SpecialDay { NewYear, FridayThe13th, Birthday };

constexpr int kFirstCycleColumn = 30;
constexpr int kLastCycleColumn = 75;
constexpr int kMedianColumn = 52;
constexpr int kScreenAreaTop = 3;
constexpr int kScreenAreaBottom = 24;
constexpr int kScreenfulLines = 21;
constexpr int kHeadingLines = 7;
constexpr int kSingleSheetPageEnd = 57;

// The chart on the screen: its heading and closing line, the date part of a
// day line, the cycle letters, and the median bar, the special-day lines and
// the critical marks in foreground 15.
constexpr Colours kHeadingColours{{14, 0}, {7, 0}};
constexpr Colours kDateColours{{14, kKeepColour}, {7, kKeepColour}};
constexpr Colours kEmotionalColours{{5, kKeepColour}, {7, kKeepColour}};
constexpr Colours kPhysicalColours{{11, kKeepColour}, {7, kKeepColour}};
constexpr Colours kIntellectualColours{{14, kKeepColour}, {7, kKeepColour}};
constexpr Colours kBrightColours{{15, kKeepColour}, {15, kKeepColour}};

// The letter standing at column c of the cycle part, or 0 for none.
char cycleLetterAt(int column, const CycleValues& v) {
  const int value = column - 2;
  if (value == v.e) return 'E';
  if (value == v.p) return 'P';
  if (value == v.i) return 'I';
  if (column == kMedianColumn) return '|';
  return 0;
}

// Walks the days of the chart and hands each special day and each day line
// to the output, in order. The output learns whether the day is the last.
template <typename Output>
void walkChart(const ChartRequest& request, Output& output) {
  Date date = request.firstDate;
  int weekday = weekdayOf(date);
  stepBackForWalk(date, weekday);
  int32_t dayCount = request.dayCount - 1;
  for (int i = 1; i <= request.days; ++i) {
    ++dayCount;
    advanceOneDay(date, weekday);
    const bool last = i == request.days;
    if (date.month == 1 && date.day == 1) output.specialDay(SpecialDay::NewYear, 0);
    if (weekday == 5 && date.day == 13) output.specialDay(SpecialDay::FridayThe13th, 0);
    if (date.month == request.birthdate.month && date.day == request.birthdate.day) {
      output.specialDay(SpecialDay::Birthday, std::abs(date.year - request.birthdate.year));
    }
    output.dayLine(date, weekday, cycleValues(dayCount), last);
  }
}

struct SpecialDayLine {
  int column;
  std::string text;
};

// The line of a special day, on paper or on the screen.
SpecialDayLine specialDayLine(SpecialDay day, int age, bool onPaper) {
  switch (day) {
    case SpecialDay::NewYear: {
      const PlacedText& newYear = onPaper ? chart_text::kNewYearPrinted : chart_text::kNewYearShown;
      return {newYear.column, newYear.text};
    }
    case SpecialDay::FridayThe13th:
      return {chart_text::kFridayThe13th.column, chart_text::kFridayThe13th.text};
    case SpecialDay::Birthday:
      break;
  }
  return {chart_text::kBirthdayStart.column, std::string(chart_text::kBirthdayStart.text) +
                                                 formatNumber(age) + chart_text::kBirthdayEnd};
}

// Blanks up to the column (1-based) of a line being built.
void padTo(std::string& line, int column) {
  if (static_cast<int>(line.size()) + 1 < column) line.resize(static_cast<size_t>(column - 1), ' ');
}

class PaperChart {
 public:
  PaperChart(TrvlState& state, const ChartRequest& request)
      : state_(state), request_(request), printer_(state.printer) {}

  void run() {
    state_.pageCounter = 0;
    lines_ = 0;
    heading();
    walkChart(request_, *this);
    if (lines_ > 0) printer_.raw("\f");
  }

  void specialDay(SpecialDay day, int age) {
    const SpecialDayLine line = specialDayLine(day, age, true);
    placed(line.column, line.text);
    ++lines_;
    // The day line still follows, so a new page always gets its heading.
    pageCheck(true);
  }

  void dayLine(const Date& date, int weekday, const CycleValues& v, bool last) {
    std::string line = chartDatePart(date, weekday);
    const CriticalMarks marks = criticalMarks(v);
    for (int k = 0; k < marks.count; ++k) line += printedMark(marks.marks[k]);
    for (int column = kFirstCycleColumn; column <= kLastCycleColumn; ++column) {
      padTo(line, column);
      if (const char letter = cycleLetterAt(column, v)) line.push_back(letter);
    }
    printer_.line(line);
    ++lines_;
    switch (request_.spacing) {
      case Spacing::Single:
        break;
      case Spacing::Double:
        printer_.line();
        ++lines_;
        break;
      case Spacing::DoubleWithLines:
        printer_.line(std::string(chart_text::kLineRuleLength, chart_text::kLineRule));
        ++lines_;
        break;
    }
    pageCheck(!last);
  }

 private:
  void placed(int column, const std::string& text) {
    printer_.tab(column);
    printer_.print(text);
    printer_.line();
  }

  void heading() {
    state_.singleSheet = applyPrinterSettings(printer_, readPrinterSettings());
    if (!state_.singleSheet) {
      for (int k = 0; k < 3; ++k) printer_.line();
    }
    ++state_.pageCounter;
    printer_.print(chart_text::kPageLabel + formatNumber(state_.pageCounter));
    printer_.tab(chart_text::kForLabel.column);
    printer_.print(chart_text::kForLabel.text + toUpper(request_.name));
    printer_.tab(chart_text::kPreparedLabel.column);
    printer_.print(chart_text::kPreparedLabel.text + state_.console.dateText());
    printer_.line();
    printer_.line();
    for (const PlacedText& head : chart_text::kColumnHeads) {
      printer_.tab(head.column);
      printer_.print(head.text);
    }
    printer_.line();
    printer_.line();
    lines_ = kHeadingLines;
  }

  // Ends the page when it is full; a heading follows when more lines do.
  void pageCheck(bool more) {
    const bool full =
        (lines_ == kSingleSheetPageEnd && state_.singleSheet) || (lines_ >= 62 && lines_ <= 64);
    if (!full) return;
    printer_.raw("\f");
    printer_.line();
    lines_ = 0;
    if (more) heading();
  }

  TrvlState& state_;
  const ChartRequest& request_;
  PrinterStream& printer_;
  int lines_ = 0;
};

class ScreenChart {
 public:
  explicit ScreenChart(Console& console) : c_(console) {}

  void specialDay(SpecialDay day, int age) {
    c_.use(kBrightColours);
    const SpecialDayLine line = specialDayLine(day, age, false);
    placed(line.column, line.text);
    lineDone();
  }

  void dayLine(const Date& date, int weekday, const CycleValues& v, bool) {
    c_.use(kDateColours);
    c_.printText(chartDatePart(date, weekday));
    const CriticalMarks marks = criticalMarks(v);
    if (marks.count > 0) {
      c_.use(kBrightColours);
      for (int k = 0; k < marks.count; ++k) c_.printText(screenMark(marks.marks[k]));
    }
    for (int column = kFirstCycleColumn; column <= kLastCycleColumn; ++column) {
      const char letter = cycleLetterAt(column, v);
      if (!letter) continue;
      tabTo(column);
      c_.use(letterColours(letter));
      c_.printText(std::string(1, letter));
    }
    tabTo(kLastCycleColumn);
    c_.printLine();
    lineDone();
  }

  void lineDone() {
    ++lines_;
    if (lines_ == kScreenfulLines) {
      lines_ = 1;
      c_.waitKey();
    }
  }

 private:
  static const Colours& letterColours(char letter) {
    switch (letter) {
      case 'E':
        return kEmotionalColours;
      case 'P':
        return kPhysicalColours;
      case 'I':
        return kIntellectualColours;
      default:
        return kBrightColours;
    }
  }

  // The tab rule on the screen: blanks up to the column, or the next line
  // when the cursor is already past it.
  void tabTo(int column) {
    if (c_.cursorColumn() > column) c_.printLine();
    if (c_.cursorColumn() < column) {
      c_.printText(std::string(static_cast<size_t>(column - c_.cursorColumn()), ' '));
    }
  }

  void placed(int column, const std::string& text) {
    tabTo(column);
    c_.printText(text, true);
  }

  Console& c_;
  int lines_ = 0;
};

}  // namespace

std::string chartDatePart(const Date& date, int weekday) {
  const CalendarTables& tables = calendarTables();
  std::string text = tables.weekdayShort[weekday + 1] + "  " + tables.monthShort[date.month];
  if (date.day < 10) text += ' ';
  return text + formatNumber(date.day) + formatNumber(date.year);
}

void printChartBody(TrvlState& state, const ChartRequest& request) {
  PaperChart chart(state, request);
  chart.run();
}

void printChartJob(TrvlState& state, const ChartRequest& request) {
  state.pageCounter = 0;
  if (request.coverSheet) printCoverSheet(state, request);
  printChartBody(state, request);
}

MenuForm printChart(TrvlState& state, const ChartRequest& request) {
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
    ScreenChart chart(c);
    walkChart(request, chart);
    c.use(kHeadingColours);
    c.printText(chart_text::kScreenEnd);
    c.waitKey();
  }
  c.clearScreen();
  return MenuForm::Full;
}

}  // namespace trv
