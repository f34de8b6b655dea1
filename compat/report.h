// The comparison report: the figures of two persons for one date on the
// screen and, when the printer was chosen, on paper, then the key that ends
// trvlmod3.
#pragma once

#include <cstddef>
#include <string>

#include "compose/comparison.h"
#include "core/calendar.h"
#include "pc/console.h"
#include "pc/printer.h"

namespace trv {

struct ComparedPerson {
  std::string name;
  CyclePositions positions{};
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

enum class ReportEnd { KeyPressed, PrintFailed };

// Lines 1-18 of the printed report, then a form feed and a line end. Throws
// what the printer throws.
void printComparison(PrinterStream& printer, const ComparisonReport& report);
// The report on the screen, on paper too for output 'P', then a key. A
// printing failure abandons the job and ends at once; F10 abandons it too
// and passes on.
ReportEnd showComparison(Console& console, PrinterStream& printer, const ComparisonReport& report,
                         char output);

}  // namespace trv
