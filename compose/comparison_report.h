// The comparison report: the figures of two persons for one date, as lines
// placed on the screen and on paper, and the printed report.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "compose/comparison.h"
#include "core/calendar.h"
#include "pc/printer.h"

namespace trv {

struct ComparedPerson {
  std::string name;
  CyclePositions positions{};  // on the comparison date
};

struct ComparisonReport {
  ComparedPerson first;
  ComparedPerson second;
  Date date;
};

// Where the names line starts: 39 less half the two names' length, rounded,
// and at least 1.
int nameColumn(size_t firstLength, size_t secondLength);
// Where the date line starts: 37 less half of "FOR DATE:" and the month name.
int dateColumn(int month);

// A line of the report: its row on the screen, its line on paper, and the
// column it starts at in both.
struct ReportLine {
  int screenRow;
  int printedLine;
  int column;
  std::string text;
};

// The title, the rules, the names and date, the three cycles and the
// overall figure, in that order.
std::vector<ReportLine> comparisonReportLines(const ComparisonReport& report);

// Lines 1-18 of the printed report, then a form feed and a line end. Throws
// what the printer throws.
void composeComparisonReport(PrinterStream& printer, const ComparisonReport& report);
// The bytes of the report, as printedBytes gives them.
std::string comparisonReportBytes(const ComparisonReport& report);

}  // namespace trv
