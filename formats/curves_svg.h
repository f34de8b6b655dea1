// The chart's and the comparison's curves as SVG, written element by
// element as they are drawn: the texts as <text> (selectable, read by
// screen readers), the curves as paths of a point per day, coordinates to a
// tenth of a pixel.
#pragma once

#include "formats/byte_output.h"
#include "formats/curves.h"

namespace trv {

void writeChartSvg(const DataChart& chart, const CurveOptions& options, ByteWriter& out);
void writeComparisonSvg(const DataComparison& comparison, const CurveOptions& options,
                        ByteWriter& out);

}  // namespace trv
