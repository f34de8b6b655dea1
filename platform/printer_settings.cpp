// The printer settings step of a print job: the style code in TYPESTYL.DAT
// becomes an escape sequence and the single-sheet flag, the port code in
// PRNTPORT.DAT a width declaration. It lives beside the record files it reads.
#include <string_view>

#include "console/print_job.h"
#include "platform/record_file.h"

namespace trv {

namespace {

constexpr int kUnlimitedWidth = 255;

struct StyleCode {
  char code;
  std::string_view sequence;
};

// A code not listed sends the printer reset.
constexpr StyleCode kStyles[] = {
    {'4', "\x1b@"},
    {'5', "\x1b\x45"},
    {'6', "\x1b!\x04"},
    {'7', "\x1b!\x14"},
};
constexpr std::string_view kPrinterReset = "\x1b@";
// Sends nothing and leaves the port alone.
constexpr char kDefaultStyle = '9';
constexpr char kSingleSheetStyle = '4';

struct PortCode {
  char code;
  const char* port;  // nullptr: no declaration
};

// A code not listed declares "LPT1:" like "1".
constexpr PortCode kPorts[] = {
    {'1', "LPT1:"},
    {'2', "LPT2:"},
    {'3', "LPT3:"},
    {'8', nullptr},
};

// Record 1's first character; the file is created when missing.
char settingCode(const char* fileName) {
  RecordFile file(fileName, kSettingsRecordLength);
  return file.read(1)[0];
}

}  // namespace

void applyPrinterSettings(PrinterStream& printer, bool& singleSheet) {
  const char style = settingCode(kPrintStyleFile);
  singleSheet = style == kSingleSheetStyle;
  if (style == kDefaultStyle) return;
  std::string_view sequence = kPrinterReset;
  for (const StyleCode& s : kStyles) {
    if (s.code == style) sequence = s.sequence;
  }
  printer.raw(sequence);

  const char port = settingCode(kPrinterPortFile);
  const char* declared = "LPT1:";
  for (const PortCode& p : kPorts) {
    if (p.code == port) declared = p.port;
  }
  if (declared) printer.declareWidth(declared, kUnlimitedWidth);
}

}  // namespace trv
