// The print module's entries (print/print_side.h): the system printer of
// a real run, with the paper of the locale and the fonts found, and the PDF
// it makes of a job.
#include <type_traits>

#include "print/print_side.h"
#include "print/system_printer.h"

extern "C" __attribute__((visibility("default"))) trv::PrinterDevice* trvlOpenSystemPrinter(
    void (*saved)(const char* file, void* context), void* context) {
  trv::SystemPrinterOptions options;
  options.paper = trv::localePaper();
  options.fonts = trv::findFallbackFonts();
  options.saved = [saved, context](const std::string& file) { saved(file.c_str(), context); };
  return new trv::SystemPrinter(std::move(options));
}

extern "C" __attribute__((visibility("default"))) void trvlJobPdf(std::string_view job,
                                                                  std::string& pdf) {
  const trv::Paper paper = trv::localePaper();
  pdf = trv::renderPdf(trv::printEpson(job, paper), paper, trv::findFallbackFonts());
}

static_assert(std::is_same_v<decltype(&trvlOpenSystemPrinter), trv::OpenSystemPrinter>);
static_assert(std::is_same_v<decltype(&trvlJobPdf), trv::JobPdf>);
