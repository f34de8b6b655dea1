// The chart as a calendar (cli/ics.h) and as curves (cli/curves.h), drawn
// by the module trivelo-pictures.so beside the programs, which trvl loads
// only for these formats: its every other start, and each hand-off, goes
// without libical, cairo and the libraries they use.
#pragma once

#include <string>

#include "compose/chart.h"

namespace trv {

enum class Picture { Calendar, Svg, Png };

inline constexpr const char* kPicturesModule = "trivelo-pictures.so";
// The module's entry: the picture's bytes into bytes, or std::runtime_error.
inline constexpr const char* kChartPicture = "trvlChartPicture";
using ChartPicture = void (*)(const ChartRequest& request, Picture picture, std::string& bytes);

// The file's bytes. Throws std::runtime_error when the module cannot be
// loaded or the picture cannot be made.
std::string chartPicture(const ChartRequest& request, Picture picture);

}  // namespace trv
