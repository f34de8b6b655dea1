// The chart's values day by day, as CSV (RFC 4180) and as JSON, for one
// person or several: for each day its date, weekday, the days lived (before
// the birthdate negative, and nothing more for the person then), the three
// cycle positions of the chart and the percentages, the critical marks as
// printed and the texts of its special days, then the secondary cycles
// asked for and the trend of each cycle.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/byte_output.h"
#include "formats/data_walk.h"

namespace trv {

// The first columns of the CSV, in order, as they have always been.
inline constexpr std::array<const char*, 11> kChartColumns = {
    "date",         "weekday",       "days_lived",       "physical", "emotional", "intellectual",
    "physical_pct", "emotional_pct", "intellectual_pct", "critical", "special"};

// The header row, then one row per day; lines end in CR LF.
void writeChartCsv(const DataChart& chart, ByteWriter& out);
// {"schema", "person", "from", "to", "days": [a chart day a line]}, or for
// several persons {"schema", "from", "to", "charts": [{"person", "days"},
// ...]}.
void writeChartJson(const DataChart& chart, ByteWriter& out);

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string csvField(std::string_view text);

}  // namespace trv
