// The chart's values day by day, as CSV (RFC 4180) and as JSON: for each
// day its date, weekday, days lived, the three cycle positions of the
// chart, the three cycles as percentages, the critical marks as printed and
// the texts of its special days.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "compose/chart.h"

namespace trv {

// The columns of the CSV and the keys of each day in the JSON, in order.
inline constexpr std::array<const char*, 11> kChartColumns = {
    "date",         "weekday",       "days_lived",       "physical", "emotional", "intellectual",
    "physical_pct", "emotional_pct", "intellectual_pct", "critical", "special"};

// The header row, then one row per day; lines end in CR LF.
std::string chartCsv(const ChartRequest& request);
// {"person": {"name", "birthdate"}, "from", "days", "chart": [one object per
// day, keyed by the columns, a line each]}; critical and special are arrays.
std::string chartJson(const ChartRequest& request);

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string csvField(std::string_view text);

}  // namespace trv
