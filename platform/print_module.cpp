// The print module's entry (platform/print_side.h): the system printer of a
// real run, with the paper of the locale and the fonts found.
#include <type_traits>

#include "platform/print_side.h"
#include "platform/system_printer.h"

extern "C" __attribute__((visibility("default"))) trv::PrinterDevice* trvlOpenSystemPrinter(
    void (*saved)(const char* file)) {
  trv::SystemPrinterOptions options;
  options.paper = trv::localePaper();
  options.fonts = trv::findFallbackFonts();
  options.saved = [saved](const std::string& file) { saved(file.c_str()); };
  return new trv::SystemPrinter(std::move(options));
}

static_assert(std::is_same_v<decltype(&trvlOpenSystemPrinter), trv::OpenSystemPrinter>);
