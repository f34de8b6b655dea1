// Printing helpers shared by the composers.
#include "compose/printing.h"

#include <algorithm>

#include "core/numbers.h"

namespace trv {

namespace {

// Keeps every byte the stream sends.
class StringDevice : public PrinterDevice {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  // Moves the bytes out, so it is meant to be called once, after the last write.
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace

void printAt(PrinterStream& printer, int column, std::string_view text) {
  printer.tab(std::max(column, 1));
  printer.line(text);
}

int centredColumn(size_t length) {
  // Ties go to the even column: length 9 gives 35.5 and so 36, length 11 gives 34.5 and so 34.
  const int64_t column = roundHalfEven(40.0 - static_cast<double>(length) / 2.0);
  return static_cast<int>(std::max<int64_t>(column, 1));
}

std::string monthName(int month) {
  return month >= 1 && month <= 12 ? calendarTables().monthName[static_cast<size_t>(month)] : "";
}

std::string dateInWords(const Date& date) {
  // No blanks are added here because formatNumber brings them around each number.
  return formatNumber(date.day) + monthName(date.month) + "," + formatNumber(date.year);
}

std::string printedBytes(const std::function<void(PrinterStream&)>& job) {
  StringDevice device;
  PrinterStream printer(device);
  job(printer);
  // Ends the job before the bytes are taken, so that anything sent at the end is included.
  printer.endJob();
  return device.take();
}

}  // namespace trv
