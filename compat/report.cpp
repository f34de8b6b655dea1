// The comparison report's screen and printer sides.
#include "compat/report.h"

#include <exception>
#include <string_view>
#include <vector>

#include "compat/compat_texts.h"
#include "widgets/palette.h"
#include "widgets/print_job.h"
#include "widgets/print_job_texts.h"

namespace trv {

namespace {

void drawReport(Console& console, const ComparisonReport& report) {
  console.use(palette::kWorkArea);
  console.clearScreen();
  console.use(palette::kText);
  for (const ReportLine& line : comparisonReportLines(report)) {
    // A line that would run past column 80 is cut there, so it cannot run
    // into the line below.
    const auto room = static_cast<size_t>(kColumns - line.column + 1);
    console.printAt(line.screenRow, line.column, std::string_view(line.text).substr(0, room));
  }
  printAt(console, compat_texts::kPressAnyKey);
  console.present();
}

}  // namespace

ReportEnd showComparison(Console& console, PrinterStream& printer, const ComparisonReport& report,
                         char output) {
  drawReport(console, report);
  if (output == 'P') {
    printer.nameJob(print_text::kComparisonJob);
    try {
      PrintJobScope job(printer);
      composeComparisonReport(printer, report);
      job.finish();
    } catch (const std::exception&) {
      return ReportEnd::PrintFailed;
    }
  }
  console.waitAnyKey();
  return ReportEnd::KeyPressed;
}

}  // namespace trv
