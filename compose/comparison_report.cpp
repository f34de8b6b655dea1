// The comparison report's lines and the printed report.
#include "compose/comparison_report.h"

#include <algorithm>

#include "compose/printing.h"
#include "compose/report_texts.h"
#include "core/numbers.h"

namespace trv {

namespace {

namespace text = report_text;

// Turns two persons' cycle positions into placed lines of text and prints them.
// comparisonReportLines works out the figures and gives each line a screen row, a paper line and a
// column, so one list can serve both outputs. composeComparisonReport counts through the paper
// lines and looks each one up in that list. This bound has to reach the highest printedLine in the
// list, or the last lines are left off the paper.
constexpr int kPrintedLines = 18;

std::string cycleLine(Cycle cycle, int percentage) {
  return text::kCycleLines[static_cast<size_t>(cycle)] + formatNumber(percentage) +
         text::kCycleLineEnd;
}

}  // namespace

int nameColumn(size_t firstLength, size_t secondLength) {
  // The joint between the names is not counted. Lengths 10 and 7 give 39 - 8.5 = 30.5, which
  // rounds to the even 30.
  const double column = 39.0 - static_cast<double>(firstLength + secondLength) / 2.0;
  return static_cast<int>(std::max<int64_t>(1, roundHalfEven(column)));
}

int dateColumn(int month) {
  const size_t monthLength = calendarTables().monthName[static_cast<size_t>(month)].size();
  // Day and year are left out of the measure, so the column changes with the month alone: JUNE
  // gives 37 - 6.5 = 30.5, so 30.
  const size_t forDateLength = std::string_view(text::kForDate).size();
  return static_cast<int>(
      roundHalfEven(37.0 - static_cast<double>(forDateLength + monthLength) / 2.0));
}

std::vector<ReportLine> comparisonReportLines(const ComparisonReport& report) {
  const ComparisonFigures figures =
      comparisonFigures(report.first.positions, report.second.positions);
  // The parentheses matter: with braces this would be a string of two characters.
  const std::string rule(text::kRuleLength, text::kRule);
  const std::string names =
      toUpper(report.first.name) + text::kNamesJoint + toUpper(report.second.name);
  const std::string date = text::kForDate + dateInWords(report.date);
  const auto& p = figures.percentages;
  return {
      {2, 4, 28, text::kTitle},
      {3, 6, 10, rule},
      {4, 7, 36, text::kComparing},
      {5, 8, nameColumn(report.first.name.size(), report.second.name.size()), names},
      {6, 9, dateColumn(report.date.month), date},
      {7, 10, 10, rule},
      {9, 12, 17, cycleLine(Cycle::Physical, p[0])},
      {11, 14, 17, cycleLine(Cycle::Emotional, p[1])},
      {13, 16, 16, cycleLine(Cycle::Intellectual, p[2])},
      {15, 18, 14, text::kOverallLine + formatNumber(figures.overall) + text::kOverallLineEnd},
  };
}

void composeComparisonReport(PrinterStream& printer, const ComparisonReport& report) {
  const std::vector<ReportLine> lines = comparisonReportLines(report);
  for (int n = 1; n <= kPrintedLines; ++n) {
    // Looked up by number, so the list may stand in any order; of two lines with the same number
    // only the first would print.
    auto line = std::find_if(lines.begin(), lines.end(),
                             [n](const ReportLine& l) { return l.printedLine == n; });
    if (line == lines.end()) {
      printer.line();
    } else {
      printAt(printer, line->column, line->text);
    }
  }
  printer.raw("\f");
  printer.line();
}

std::string comparisonReportBytes(const ComparisonReport& report) {
  return printedBytes([&](PrinterStream& printer) { composeComparisonReport(printer, report); });
}

}  // namespace trv
