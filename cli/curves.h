// The chart as curves: the three cycles drawn day by day over the span with
// cairo, as an SVG or a PNG picture, with the median line, the dates along
// the axis, the critical days marked, a title and a legend.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "compose/chart.h"

namespace trv {

enum class CurveFormat { Svg, Png };

// The picture's size, in pixels (the SVG's in CSS pixels).
inline constexpr int kCurvesWidth = 1200;
inline constexpr int kCurvesHeight = 600;

// The file's bytes, the request's name (code page 437) written in UTF-8.
// Throws std::runtime_error when cairo cannot draw or write the picture.
std::string chartCurves(const ChartRequest& request, CurveFormat format);

// A date written under the axis: the index of its day, its text ("JUN 9",
// "JUN" or "1995"), and the year below it where one is shown.
struct DateLabel {
  size_t day = 0;
  std::string text;
  std::string year;
};

// The labels of days standing dayWidth apart: every day, or every few days,
// months or years, whichever is the shortest step whose labels stand at
// least room apart. Days and months show the year under the first label
// and where it changes.
std::vector<DateLabel> curveDateLabels(std::span<const Date> dates, double dayWidth, double room);

}  // namespace trv
