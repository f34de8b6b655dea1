// The printed cover sheet: the person's name, who prepared the chart (the
// preparer's message from DEALERID.DAT, or the product banner), the birth
// facts, the span of the chart and the legend of its symbols.
#include "main/cover_sheet.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/print_job.h"
#include "core/calendar.h"
#include "core/numbers.h"
#include "main/chart.h"
#include "platform/record_file.h"

namespace trv {

namespace {

constexpr char kDoubleWidth = 14;

void printAt(PrinterStream& printer, int column, const std::string& text) {
  printer.tab(std::max(column, 1));
  printer.print(text);
  printer.line();
}

void printLines(PrinterStream& printer, std::span<const CoverLine> lines) {
  for (const CoverLine& l : lines) {
    if (l.text) {
      printAt(printer, l.column, l.text);
    } else {
      printer.line();
    }
  }
}

// Centred about column 40: 40 - length / 2, halves to the even column.
int centredColumn(size_t length) {
  return static_cast<int>(roundHalfEven(40.0 - static_cast<double>(length) / 2.0));
}

// Record 1 of DEALERID.DAT, blanks where the file ends. The file is only
// read, so a write-protected one still gives its message; a missing one is
// created empty.
std::string preparerRecord() {
  try {
    return RecordFile(kPreparerFile, kPreparerRecordLength).read(1);
  } catch (const RecordFileError&) {
  }
  std::string record(kPreparerRecordLength, ' ');
  std::ifstream(kPreparerFile, std::ios::binary).read(record.data(), kPreparerRecordLength);
  return record;
}

// The preparer's message lines, each cut at its first pair of blanks, or
// nothing when DEALERID.DAT holds no message. Control characters read as
// blanks, so a line ended by a line feed is cut there.
std::optional<std::vector<std::string>> preparerMessage() {
  const std::string record = preparerRecord();
  if (record[0] != kPreparerPresent) return std::nullopt;
  std::vector<std::string> lines;
  for (int n = 0; n < kPreparerLines; ++n) {
    std::string text =
        record.substr(1 + static_cast<size_t>(n * kPreparerLineWidth), kPreparerLineWidth);
    for (char& c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) c = ' ';
    }
    if (n == kPreparerLines - 1 && text.find_first_not_of(' ') == std::string::npos) break;
    lines.push_back(toUpper(text.substr(0, text.find("  "))));
  }
  return lines;
}

std::string dateWords(int day, int month, int year) {
  return formatNumber(day) + calendarTables().monthName[month] + "," + formatNumber(year);
}

}  // namespace

void printCoverSheet(TrvlState& state, const ChartRequest& request) {
  PrinterStream& p = state.printer;
  const CoverTexts& t = coverTexts();
  const std::string name = toUpper(request.name);

  applyPrinterSettings(p, state.singleSheet);
  if (state.singleSheet) {
    printAt(p, centredColumn(name.size()), name);
  } else {
    for (int k = 0; k < 3; ++k) p.line();
    printAt(p, 40 - static_cast<int>(name.size()), kDoubleWidth + name);
  }

  p.line();
  printAt(p, t.preparedFor.column, t.preparedFor.text);
  p.line();
  if (auto message = preparerMessage()) {
    for (const std::string& text : *message) printAt(p, centredColumn(text.size()), text);
  } else {
    printLines(p, t.banner);
  }
  p.line();
  p.line();

  const WalkDate& birth = request.birthdate;
  printAt(p, t.birthdateWas.column,
          t.birthdateWas.text + dateWords(birth.day, birth.month, birth.year) + t.andItWasA);
  printAt(p, t.whichOccurred.column,
          calendarTables().weekdayName[birth.weekday + 1] + t.whichOccurred.text +
              formatNumber(request.dayCount) + t.daysOr +
              formatReal(yearsFromDays(request.dayCount)) + t.yearsAgo);
  p.line();
  p.line();

  const WalkDate& first = request.firstDate;
  const MonthDayYear end = chartEndDate({first.month, first.day, first.year}, request.days);
  printAt(p, t.chartFor.column, t.chartFor.text + formatNumber(request.days) + t.days);
  printAt(p, t.startsAt.column, t.startsAt.text + dateWords(first.day, first.month, first.year));
  printAt(p, t.endsAt.column, t.endsAt.text + dateWords(end.day, end.month, end.year));
  p.line();
  p.line();

  printLines(p, t.legend);
  p.raw("\f");
  state.pageCounter = 0;
}

}  // namespace trv
