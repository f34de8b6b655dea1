// The print module's entry (print/print_module.h): the system printer of a
// real run, with the paper of the locale and the fallback fonts found, and
// the PDF it makes of a job, behind a table of plain C functions. Every
// failure, of any kind, becomes a status and a reason.
#include "print/print_module.h"

#include <memory>
#include <type_traits>

#include "print/module_entry.h"
#include "print/pdf_document.h"
#include "print/system_printer.h"

// Allocated by openPrinter and freed by closePrinter; the C side holds just the pointer.
struct TrvlPrinter {
  trv::SystemPrinter device;
};

struct TrvlPdf {
  TrvlWrite write;
  void* context;
  trv::PdfPrintout printout;
};

namespace {

using trv::guarded;
using trv::tellReason;
using trv::WriteRefused;

// The status of guarded is dropped: a constructor that throws leaves printer empty, so null is the
// caller's sign of failure, with the reason in error.
TrvlPrinter* openPrinter(TrvlSaved saved, void* context, char* error, size_t errorSize) {
  std::unique_ptr<TrvlPrinter> printer;
  guarded(
      [&] {
        trv::SystemPrinterOptions options;
        options.paper = trv::localePaper();
        options.fonts = trv::findFallbackFonts();
        // Captured by value, since the device calls this long after openPrinter has returned;
        // context must therefore stay valid until closePrinter. The file's characters are lent for
        // the call alone.
        options.saved = [saved, context](const std::string& file) { saved(context, file.c_str()); };
        printer.reset(new TrvlPrinter{trv::SystemPrinter(std::move(options))});
      },
      error, errorSize);
  return printer.release();
}

void closePrinter(TrvlPrinter* printer) { delete printer; }

// The title comes with its size and needs no NUL at its end.
int printerNameJob(TrvlPrinter* printer, const char* title, size_t size, char* error,
                   size_t errorSize) {
  return guarded([&] { printer->device.nameJob(std::string_view(title, size)); }, error, errorSize);
}

int printerWrite(TrvlPrinter* printer, const char* bytes, size_t size, char* error,
                 size_t errorSize) {
  return guarded([&] { printer->device.write(std::string_view(bytes, size)); }, error, errorSize);
}

int printerFlush(TrvlPrinter* printer, char* error, size_t errorSize) {
  return guarded([&] { printer->device.flush(); }, error, errorSize);
}

int printerEndJob(TrvlPrinter* printer, char* error, size_t errorSize) {
  return guarded([&] { printer->device.endJob(); }, error, errorSize);
}

int printerAbandonJob(TrvlPrinter* printer, char* error, size_t errorSize) {
  return guarded([&] { printer->device.abandonJob(); }, error, errorSize);
}

TrvlPdf* openPdf(TrvlWrite write, void* context, char* error, size_t errorSize) {
  std::unique_ptr<TrvlPdf> pdf;
  guarded(
      [&] {
        const trv::Paper paper = trv::localePaper();
        // PdfPrintout can be neither copied nor moved, so it is built in place as the member.
        pdf.reset(new TrvlPdf{write, context,
                              trv::PdfPrintout(
                                  paper, trv::findFallbackFonts(),
                                  [write, context](std::string_view bytes) {
                                    // A C callback can only return a status; throwing turns a
                                    // nonzero one into the end of the document, and the feedPdf or
                                    // finishPdf that was running reports it.
                                    if (write(context, bytes.data(), bytes.size()) != 0)
                                      throw WriteRefused{};
                                  },
                                  trv::PdfPrintout::WithoutPrint::BlankPage)});
      },
      error, errorSize);
  return pdf.release();
}

int feedPdf(TrvlPdf* pdf, const char* bytes, size_t size, char* error, size_t errorSize) {
  return guarded([&] { pdf->printout.feed(std::string_view(bytes, size)); }, error, errorSize);
}

// The last sheet is written here, so write can still refuse after every feedPdf has succeeded.
int finishPdf(TrvlPdf* pdf, char* error, size_t errorSize) {
  return guarded([&] { pdf->printout.finish(); }, error, errorSize);
}

// Closing does not call finish: without finishPdf before it, the document lacks its end.
void closePdf(TrvlPdf* pdf) { delete pdf; }

// The entries go by position, in the order of TrvlPrintInterface. Several share a signature
// (printerNameJob and printerWrite, or printerFlush and printerEndJob), so swapping them would
// still compile.
constexpr TrvlPrintInterface kInterface = {
    TRVL_PRINT_VERSION, openPrinter,       closePrinter, printerNameJob, printerWrite, printerFlush,
    printerEndJob,      printerAbandonJob, openPdf,      feedPdf,        finishPdf,    closePdf,
};

}  // namespace

// Looked up by name at run time, hence the unmangled C name and the default visibility.
extern "C" __attribute__((visibility("default"))) const TrvlPrintInterface* trvlPrintModule(
    uint32_t version) {
  // Versions must match exactly, as the table's layout may differ: with version 1 here, a program
  // asking for 2 gets null.
  return version == TRVL_PRINT_VERSION ? &kInterface : nullptr;
}

// The loader casts a bare symbol to this type, so a differing signature would go unnoticed without
// this check.
static_assert(std::is_same_v<decltype(&trvlPrintModule), TrvlPrintModule>);
