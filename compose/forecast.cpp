// The forecast header, text and page.
#include "compose/forecast.h"

#include "compose/day_code.h"
#include "compose/printing.h"
#include "core/calendar.h"
#include "core/numbers.h"

namespace trv {

namespace {

// Builds the forecast page for a request. forecastOf leads from the day count to the cycle values,
// from these to the code, and from the code to its advice text. forecastHeaderLines places the
// header for screen and paper alike; the paper path prints the lines in order and does not use
// their rows. The header must be printed before the text, since the form feed comes with the text.
constexpr int kTopLines = 3;

// The leading words, then the date in words.
std::string dateLine(std::string_view words, const Date& date) {
  return std::string(words) + dateInWords(date);
}

}  // namespace

Forecast forecastOf(const ChartRequest& request) {
  Forecast forecast;
  // The day count is used as the request holds it, not worked out from the dates, so it has to
  // belong to firstDate.
  forecast.values = cycleValues(request.dayCount);
  forecast.code = dayCode(forecast.values);
  forecast.text = findForecastText(forecast.code);
  return forecast;
}

std::array<ForecastHeaderLine, 4> forecastHeaderLines(const ChartRequest& request) {
  // Each line is centred by a measure text of its own: the title by the name
  // as typed, the dates by their month names with a fixed room for the
  // numbers.
  const std::string birthMonth = monthName(request.birthdate.month);
  const std::string month = monthName(request.firstDate.month);
  // A name of 10 letters measures 19 + 10 = 29, and 40 - 14.5 = 25.5 rounds to column 26.
  const size_t titleMeasure = kForecastTitle.size() + request.name.size();
  // The fixed blanks keep the column the same for one- and two-digit days: JUNE measures 10 + 2 +
  // 4 + 6 = 22, so column 29.
  const size_t birthMeasure =
      (std::string(kForecastBirthdate) + "  " + birthMonth + ",     ").size();
  const size_t dateMeasure = (std::string(kForecastDate) + "  " + month + "      ").size();
  return {{
      {2, centredColumn(titleMeasure), std::string(kForecastTitle) + toUpper(request.name)},
      {3, centredColumn(birthMeasure), dateLine(kForecastBirthdate, request.birthdate)},
      {4, centredColumn(dateMeasure), dateLine(kForecastDate, request.firstDate)},
      {5, kForecastRuleColumn, std::string(kForecastRuleLength, '-')},
  }};
}

void printForecastHeaderTop(PrinterStream& printer) {
  for (int k = 0; k < kTopLines; ++k) printer.line();
}

void printForecastHeaderLine(PrinterStream& printer, const ForecastHeaderLine& line) {
  printAt(printer, line.column, line.text);
  printer.line();
}

void composeForecastHeader(PrinterStream& printer, const ChartRequest& request) {
  printForecastHeaderTop(printer);
  for (const ForecastHeaderLine& line : forecastHeaderLines(request)) {
    printForecastHeaderLine(printer, line);
  }
}

void composeForecastText(PrinterStream& printer, const ForecastText& text) {
  // The stored lines bring their own left margin, so they are sent without a tab.
  for (std::string_view line : text.lines) printer.line(line);
  printer.raw("\f");
}

void composeForecastPage(PrinterStream& printer, const ChartRequest& request) {
  composeForecastHeader(printer, request);
  // The pointer is null when the code has no entry; the page then ends after the header, with no
  // form feed from here.
  if (const ForecastText* text = forecastOf(request).text) composeForecastText(printer, *text);
}

std::string forecastPageBytes(const ChartRequest& request) {
  return printedBytes([&](PrinterStream& printer) { composeForecastPage(printer, request); });
}

}  // namespace trv
