// The printed chart job: the cover sheet when one is asked for, then the
// chart body from page 1, with what the job takes from outside as values.
#pragma once

#include <string>
#include <vector>

#include "compose/chart.h"
#include "records/printer_codes.h"

namespace trv {

struct ChartPrintSetup {
  PrinterSettings settings;                  // as the settings files hold them at the job's start
  std::vector<std::string> preparerMessage;  // for the cover sheet; none: the banner
  Date today;                                // the date prepared, on every page heading
};

// Throws what the printer throws; a restart runs the whole job again.
PrintedChart composeChartJob(PrinterStream& printer, const ChartRequest& request,
                             const ChartPrintSetup& setup);
// The bytes of the job, as printedBytes gives them.
std::string chartJobBytes(const ChartRequest& request, const ChartPrintSetup& setup);

}  // namespace trv
