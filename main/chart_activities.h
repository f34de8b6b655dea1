// The activities a chart request leads to: the chart on the screen or on
// paper, and the forecast front end.
#pragma once

#include "compose/chart.h"
#include "main/trvl.h"

namespace trv {

// The chart on the screen; ends with the main menu in full form.
MenuForm showChartOnScreen(TrvlState& state, const ChartRequest& request);
// The chart on paper, the cover sheet first when asked for (its printer
// failure recovery around it); ends with partial form A.
MenuForm printChart(TrvlState& state, const ChartRequest& request);
// The forecast front end: output question, header, day code, FORECAST.DAT
// and the start of trvlmod2. Returns only when trvlmod2 was not started.
MenuForm runForecastFrontEnd(TrvlState& state, const ChartRequest& request);

}  // namespace trv
