// The comparison report on the screen and on paper.
#include "compat/report.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "compat/compat_texts.h"
#include "core/numbers.h"
#include "widgets/palette.h"

namespace trv {

namespace {

namespace text = compat_texts;

constexpr int kPrintedLines = 18;
constexpr int kPressAnyKeyRow = 23;
constexpr int kPressAnyKeyColumn = 25;

// One line of the report: its row on the screen, its line on paper, and the
// column it starts at in both.
struct Placement {
  int screenRow;
  int printedLine;
  int column;
  std::string text;
};

std::string cycleLine(Cycle cycle, int percentage) {
  return text::kCycleLines[static_cast<size_t>(cycle)] + formatNumber(percentage) +
         text::kCycleLineEnd;
}

std::vector<Placement> reportPlacements(const ComparisonReport& report) {
  const ComparisonFigures figures =
      comparisonFigures(report.first.positions, report.second.positions);
  const std::string dashes(60, '-');
  const std::string names =
      toUpper(report.first.name) + text::kNamesJoint + toUpper(report.second.name);
  const std::string date = text::kForDate + formatNumber(report.date.day) +
                           calendarTables().monthName[static_cast<size_t>(report.date.month)] +
                           "," + formatNumber(report.date.year);
  const auto& p = figures.percentages;
  return {
      {2, 4, 28, text::kReportTitle},
      {3, 6, 10, dashes},
      {4, 7, 36, text::kComparing},
      {5, 8, nameColumn(report.first.name.size(), report.second.name.size()), names},
      {6, 9, dateColumn(report.date.month), date},
      {7, 10, 10, dashes},
      {9, 12, 17, cycleLine(Cycle::Physical, p[0])},
      {11, 14, 17, cycleLine(Cycle::Emotional, p[1])},
      {13, 16, 16, cycleLine(Cycle::Intellectual, p[2])},
      {15, 18, 14, text::kOverallLine + formatNumber(figures.overall) + text::kOverallLineEnd},
  };
}

void drawReport(Console& console, const std::vector<Placement>& placements) {
  console.use(palette::kWorkArea);
  console.clearScreen();
  console.use(palette::kText);
  for (const Placement& line : placements) {
    // A line that would run past column 80 is cut there, so it cannot run
    // into the line below.
    const auto room = static_cast<size_t>(kColumns - line.column + 1);
    console.printAt(line.screenRow, line.column, std::string_view(line.text).substr(0, room));
  }
  console.printAt(kPressAnyKeyRow, kPressAnyKeyColumn, text::kPressAnyKey);
  console.present();
}

}  // namespace

int nameColumn(size_t firstLength, size_t secondLength) {
  const double column = 39.0 - static_cast<double>(firstLength + secondLength) / 2.0;
  return static_cast<int>(std::max<int64_t>(1, roundHalfEven(column)));
}

int dateColumn(int month) {
  const size_t monthLength = calendarTables().monthName[static_cast<size_t>(month)].size();
  const size_t forDateLength = std::string_view(text::kForDate).size();
  return static_cast<int>(
      roundHalfEven(37.0 - static_cast<double>(forDateLength + monthLength) / 2.0));
}

void printComparison(PrinterStream& printer, const ComparisonReport& report) {
  const std::vector<Placement> placements = reportPlacements(report);
  for (int n = 1; n <= kPrintedLines; ++n) {
    auto line = std::find_if(placements.begin(), placements.end(),
                             [n](const Placement& p) { return p.printedLine == n; });
    if (line == placements.end()) {
      printer.line();
    } else {
      printer.tab(line->column);
      printer.line(line->text);
    }
  }
  printer.raw("\f");
  printer.line();
  printer.endJob();
}

ReportEnd showComparison(Console& console, PrinterStream& printer, const ComparisonReport& report,
                         char output) {
  drawReport(console, reportPlacements(report));
  if (output == 'P') {
    try {
      printComparison(printer, report);
    } catch (const F10Escape&) {
      printer.abandonJob();
      throw;
    } catch (const std::exception&) {
      printer.abandonJob();
      return ReportEnd::PrintFailed;
    }
  }
  console.waitKey();
  return ReportEnd::KeyPressed;
}

}  // namespace trv
