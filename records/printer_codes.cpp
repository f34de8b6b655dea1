// What the printer settings' codes send to the printer.
#include "records/printer_codes.h"

#include <string_view>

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

}  // namespace

bool applyPrinterSettings(PrinterStream& printer, const PrinterSettings& settings) {
  if (settings.style == kDefaultStyle) return false;
  std::string_view sequence = kPrinterReset;
  for (const StyleCode& s : kStyles) {
    if (s.code == settings.style) sequence = s.sequence;
  }
  printer.raw(sequence);
  const char* declared = "LPT1:";
  for (const PortCode& p : kPorts) {
    if (p.code == settings.port) declared = p.port;
  }
  if (declared) printer.declareWidth(declared, kUnlimitedWidth);
  return settings.style == kSingleSheetStyle;
}

}  // namespace trv
