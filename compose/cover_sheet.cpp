// The cover sheet's lines on paper.
#include "compose/cover_sheet.h"

#include "compose/cover_texts.h"
#include "compose/printing.h"
#include "core/numbers.h"

namespace trv {

namespace {

// Prints the cover sheet from top to bottom on one stream. The printer settings go first, because
// their result decides how the name is placed; the same flag is handed back to the caller. Fixed
// wording and columns come from coverTexts, and names, dates and numbers are joined to them here.
// Ready-made blocks go through printLines, where a line without text still takes up its place on
// the paper.
constexpr char kDoubleWidth = 14;
constexpr int kTopLines = 3;

void printLines(PrinterStream& printer, std::span<const CoverLine> lines) {
  for (const CoverLine& l : lines) {
    if (l.text) {
      printAt(printer, l.column, l.text);
    } else {
      printer.line();
    }
  }
}

}  // namespace

bool composeCoverSheet(PrinterStream& p, const ChartRequest& request,
                       const PrinterSettings& settings,
                       std::span<const std::string> preparerMessage) {
  const CoverTexts& t = coverTexts();
  const std::string name = toUpper(request.name);

  const bool singleSheet = applyPrinterSettings(p, settings);
  if (singleSheet) {
    printAt(p, centredColumn(name.size()), name);
  } else {
    for (int k = 0; k < kTopLines; ++k) p.line();
    // At double width a name covers two columns a letter, so half its width is its length: 10
    // letters start at column 30. The code goes after the tab, which leaves the blanks before it
    // at normal width.
    printAt(p, 40 - static_cast<int>(name.size()), kDoubleWidth + name);
  }

  p.line();
  printAt(p, t.preparedFor.column, t.preparedFor.text);
  p.line();
  if (preparerMessage.empty()) {
    printLines(p, t.banner);
  } else {
    for (const std::string& line : preparerMessage) {
      const std::string text = toUpper(line);
      printAt(p, centredColumn(text.size()), text);
    }
  }
  p.line();
  p.line();

  const Date& birth = request.birthdate;
  printAt(p, t.birthdateWas.column, t.birthdateWas.text + dateInWords(birth) + t.andItWasA);
  printAt(p, t.whichOccurred.column,
          calendarTables().weekdayName[weekdayOf(birth) + 1] + t.whichOccurred.text +
              formatNumber(request.dayCount) + t.daysOr +
              formatReal(yearsFromDays(request.dayCount)) + t.yearsAgo);
  p.line();
  p.line();

  const Date& first = request.firstDate;
  printAt(p, t.chartFor.column, t.chartFor.text + formatNumber(request.days) + t.days);
  printAt(p, t.startsAt.column, t.startsAt.text + dateInWords(first));
  printAt(p, t.endsAt.column, t.endsAt.text + dateInWords(chartEndDate(first, request.days)));
  p.line();
  p.line();

  printLines(p, t.legend);
  p.raw("\f");
  return singleSheet;
}

}  // namespace trv
