// The printer side of the chart: the job reads the printer settings and the
// preparer's message from their files once, takes today's date from the
// console, has the composers send the pages, and keeps the page counter and
// the single-sheet flag of trvl's state.
#pragma once

#include "main/chart_activities.h"

namespace trv {

// The whole print job: the cover sheet when one was asked for, then the
// chart. A restart after a printer failure runs it again from the start.
void printChartJob(TrvlState& state, const ChartRequest& request);

}  // namespace trv
