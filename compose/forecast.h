// The forecast page: the day's cycle values and DayCode, the header (the
// title with the name, the birthdate, the forecast date and a rule) and the
// advice text of the code, ended by a form feed. On paper the page is one
// job across two programs: trvl prints the header and trvlmod2 the text, so
// each has a composer of its own, and the page is the two together.
#pragma once

#include <array>
#include <string>

#include "compose/chart.h"
#include "compose/forecast_texts.h"
#include "core/cycles.h"
#include "pc/printer.h"

namespace trv {

struct Forecast {
  CycleValues values;  // on the forecast date
  std::string code;    // the DayCode of the values
  const ForecastText* text = nullptr;
};

// The forecast for the request's first date.
Forecast forecastOf(const ChartRequest& request);

// A header line: its row on the screen, its column on the screen and on
// paper.
struct ForecastHeaderLine {
  int row;
  int column;
  std::string text;
};

// Rows 2 to 5: the three centred lines and the rule.
std::array<ForecastHeaderLine, 4> forecastHeaderLines(const ChartRequest& request);
// The three empty lines that start the page on paper.
void printForecastHeaderTop(PrinterStream& printer);
// A header line at its column, then an empty line.
void printForecastHeaderLine(PrinterStream& printer, const ForecastHeaderLine& line);

// The header on paper: the top lines, then each header line.
void composeForecastHeader(PrinterStream& printer, const ChartRequest& request);
// The text's lines as they are stored, then the form feed that ends the page.
void composeForecastText(PrinterStream& printer, const ForecastText& text);
// The whole page: the header, then the text of the day's code.
void composeForecastPage(PrinterStream& printer, const ChartRequest& request);
// The bytes of the page, as printedBytes gives them.
std::string forecastPageBytes(const ChartRequest& request);

}  // namespace trv
