// The print side: the system printer (print/system_printer.h) with its
// PDF writer, and the printing libraries they use (libcups, libdeflate), built
// as a module of its own (trivelo-print.so, beside the programs) that a
// program loads at its first print job. The programs and each hand-off
// start without those libraries.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pc/printer.h"

namespace trv {

inline constexpr const char* kPrintModule = "trivelo-print.so";
// The module's one entry: a system printer for the locale's paper and the
// fonts found, which tells saved (with context) of each PDF file it saves a
// job in.
inline constexpr const char* kOpenSystemPrinter = "trvlOpenSystemPrinter";
using OpenSystemPrinter = PrinterDevice* (*)(void (*saved)(const char* file, void* context),
                                             void* context);
// Its other entry: the PDF the system printer makes of a whole job, into
// pdf; throws std::runtime_error when the document cannot be made.
inline constexpr const char* kJobPdf = "trvlJobPdf";
using JobPdf = void (*)(std::string_view job, std::string& pdf);

// The PDF files that print jobs were saved in, because no print queue took
// them: the run keeps them (process/printouts.h), so that the menu tells the
// user of each new one.
class SavedPrintouts {
 public:
  virtual ~SavedPrintouts() = default;
  virtual void note(const std::string& file) = 0;
  // The newest file not told yet, or empty; afterwards every file counts as
  // told.
  virtual std::string takeNew() = 0;
};

// The device of the programs: the system printer, loaded when a job first
// needs it, which notes in saved each file it saves a job in. A module that
// cannot be loaded is a printer failure; the files saved are known without
// it.
std::unique_ptr<PrinterDevice> openSystemPrinter(SavedPrintouts& saved);

// The PDF a print queue would get of the job (the sheets of the virtual
// printer on the locale's paper), without printing it. Throws
// PrinterFailure when the module cannot be loaded, and std::runtime_error
// when the document cannot be made.
std::string jobPdf(std::string_view job);

}  // namespace trv
