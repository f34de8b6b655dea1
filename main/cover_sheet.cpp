// The printed cover sheet: the person's name, who prepared the chart (the
// preparer's message from DEALERID.DAT, or the product banner), the birth
// facts, the span of the chart and the legend of its symbols.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "compose/cover_texts.h"
#include "core/calendar.h"
#include "core/numbers.h"
#include "main/chart.h"
#include "records/preparer_file.h"
#include "records/printer_settings.h"
#include "widgets/print_job.h"

namespace trv {

namespace {

// A control character put in front of the name. It adds one to the string's length but takes no
// column, so centring goes by the bare name's size.
constexpr char kDoubleWidth = 14;

void printAt(PrinterStream& printer, int column, const std::string& text) {
  // Centring a long text can give column 0 or less: 80 characters give 40 - 40 = 0, raised to 1
  // here.
  printer.tab(std::max(column, 1));
  printer.print(text);
  printer.line();
}

void printLines(PrinterStream& printer, std::span<const CoverLine> lines) {
  for (const CoverLine& l : lines) {
    if (l.text) {
      // A null text stands for a blank line.
      printAt(printer, l.column, l.text);
    } else {
      printer.line();
    }
  }
}

// Centred about column 40: 40 - length / 2, halves to the even column.
int centredColumn(size_t length) {
  // Length 5 gives 37.5 and column 38; length 7 gives 36.5 and column 36.
  return static_cast<int>(roundHalfEven(40.0 - static_cast<double>(length) / 2.0));
}

std::string dateWords(const Date& date) {
  // Only the comma is added here; any blanks between the parts must come from formatNumber or the
  // month table.
  return formatNumber(date.day) + calendarTables().monthName[date.month] + "," +
         formatNumber(date.year);
}

}  // namespace

void printCoverSheet(TrvlState& state, const ChartRequest& request) {
  PrinterStream& p = state.printer;
  const CoverTexts& t = coverTexts();
  const std::string name = toUpper(request.name);

  state.singleSheet = applyPrinterSettings(p, readPrinterSettings());
  if (state.singleSheet) {
    printAt(p, centredColumn(name.size()), name);
  } else {
    for (int k = 0; k < 3; ++k) p.line();
    // Double-width letters take two columns each, so half the printed width is the full letter
    // count: 10 letters start at column 30 and end at 49.
    printAt(p, 40 - static_cast<int>(name.size()), kDoubleWidth + name);
  }

  p.line();
  printAt(p, t.preparedFor.column, t.preparedFor.text);
  p.line();
  if (auto message = readPreparerMessage()) {
    for (const std::string& line : *message) {
      const std::string text = toUpper(line);
      printAt(p, centredColumn(text.size()), text);
    }
  } else {
    printLines(p, t.banner);
  }
  p.line();
  p.line();

  const Date& birth = request.birthdate;
  printAt(p, t.birthdateWas.column, t.birthdateWas.text + dateWords(birth) + t.andItWasA);
  // The days and years are counted up to the chart's first date, not today.
  printAt(p, t.whichOccurred.column,
          calendarTables().weekdayName[weekdayOf(birth) + 1] + t.whichOccurred.text +
              formatNumber(request.dayCount) + t.daysOr +
              formatReal(yearsFromDays(request.dayCount)) + t.yearsAgo);
  p.line();
  p.line();

  const Date& first = request.firstDate;
  const Date end = chartEndDate(first, request.days);
  printAt(p, t.chartFor.column, t.chartFor.text + formatNumber(request.days) + t.days);
  printAt(p, t.startsAt.column, t.startsAt.text + dateWords(first));
  printAt(p, t.endsAt.column, t.endsAt.text + dateWords(end));
  p.line();
  p.line();

  printLines(p, t.legend);
  // The form feed ends the sheet, and the zeroed counter leaves the cover out of the page count.
  p.raw("\f");
  state.pageCounter = 0;
}

}  // namespace trv
