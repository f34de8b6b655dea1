// The print side: the system printer (print/system_printer.h) with its
// PDF writer, and the printing libraries they use (libcups, libdeflate),
// built as a module of its own (trivelo-print.so, beside the programs,
// print/print_module.h) that a program loads at its first print job. The
// programs and each hand-off start without those libraries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pc/printer.h"

namespace trv {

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

// A device that draws the job it is sent into the PDF a print queue would
// get of it (the sheets of the virtual printer on the locale's paper),
// handing the document to out as it is written; endJob completes it (one
// blank page when the job had no print). Throws PrinterFailure when the
// module cannot be loaded or the document cannot be made; an exception of
// out comes through as it is.
std::unique_ptr<PrinterDevice> openPdfPrinter(std::function<void(std::string_view)> out);

// Loads the print module now, so that a device opened later does not fail
// to. Throws PrinterFailure when it cannot be loaded.
void loadPrintModule();

}  // namespace trv
