// The comparison report on the screen and, when the printer was chosen, on
// paper, then the key that ends trvlmod3.
#pragma once

#include "compose/comparison_report.h"
#include "pc/console.h"
#include "pc/printer.h"

namespace trv {

enum class ReportEnd { KeyPressed, PrintFailed };

// The report on the screen, on paper too for output 'P', then a key. A
// printing failure abandons the job and ends at once; F10 abandons it too
// and passes on.
ReportEnd showComparison(Console& console, PrinterStream& printer, const ComparisonReport& report,
                         char output);

}  // namespace trv
