// The printed cover sheet: the person's name, who prepared the chart (the
// preparer's message, or the product banner), the birth facts, the span of
// the chart and the legend of its symbols, up to its form feed.
#pragma once

#include <span>
#include <string>

#include "compose/chart.h"
#include "records/printer_codes.h"

namespace trv {

// The preparer's message lines are written centred, in capitals; with no
// lines the product banner stands in their place. True when the style was
// Lasers/Single Sheet. Throws what the printer throws.
bool composeCoverSheet(PrinterStream& printer, const ChartRequest& request,
                       const PrinterSettings& settings,
                       std::span<const std::string> preparerMessage);

}  // namespace trv
