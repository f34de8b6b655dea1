// The parts of the chart that the cover sheet, the print job and the tests
// share: the date part of a day line, the printed chart body and the cover
// sheet.
#pragma once

#include <string>

#include "main/chart_request.h"

namespace trv {

// "FRI  JUN  9  1995 ": short weekday, short month, the day ending in column
// 11 and the year in columns 14-17; 18 characters.
std::string chartDatePart(const Date& date, int weekday);

// The chart on paper from its first page heading to its closing form feed,
// with the page counter starting at 0.
void printChartBody(TrvlState& state, const ChartRequest& request);

// The cover sheet up to its form feed; it leaves the page counter at 0.
void printCoverSheet(TrvlState& state, const ChartRequest& request);

// The whole print job: the cover sheet when one was asked for, then the
// chart. A restart after a printer failure runs it again from the start.
void printChartJob(TrvlState& state, const ChartRequest& request);

}  // namespace trv
