// The answers of the chart and forecast request dialog.
#pragma once

#include <cstdint>
#include <string>

#include "core/calendar.h"
#include "main/trvl.h"

namespace trv {

enum class ChartOutput { Screen, Printer };
enum class Spacing { Single, Double, DoubleWithLines };

struct ChartRequest {
  std::string name;
  Date firstDate;
  Date birthdate;
  int32_t dayCount = 0;  // days between birthdate and first date
  int days = 1;          // 1 to 32,767
  bool coverSheet = false;
  ChartOutput output = ChartOutput::Screen;
  Spacing spacing = Spacing::Single;
};

// The chart on the screen; ends with the main menu in full form.
MenuForm showChartOnScreen(TrvlState& state, const ChartRequest& request);
// The chart on paper, the cover sheet first when asked for (its printer
// failure recovery around it); ends with partial form A.
MenuForm printChart(TrvlState& state, const ChartRequest& request);
// The forecast front end: output question, header, day code, FORECAST.DAT
// and the start of trvlmod2. Returns only when trvlmod2 was not started.
MenuForm runForecastFrontEnd(TrvlState& state, const ChartRequest& request);

}  // namespace trv
