// The printed chart job.
#include "compose/chart_job.h"

#include "compose/cover_sheet.h"
#include "compose/printing.h"

namespace trv {

// Sends the optional cover sheet and then the chart body down one printer stream, so the body
// follows directly on the sheet; the returned PrintedChart comes from the body alone, and
// chartJobBytes runs the same path into a string.
PrintedChart composeChartJob(PrinterStream& printer, const ChartRequest& request,
                             const ChartPrintSetup& setup) {
  if (request.coverSheet) {
    composeCoverSheet(printer, request, setup.settings, setup.preparerMessage);
  }
  return composeChartBody(printer, request, setup.settings, setup.today);
}

std::string chartJobBytes(const ChartRequest& request, const ChartPrintSetup& setup) {
  return printedBytes([&](PrinterStream& printer) { composeChartJob(printer, request, setup); });
}

}  // namespace trv
