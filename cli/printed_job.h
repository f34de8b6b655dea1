// A printed job as the command line writes it: as text (its characters in
// UTF-8, the printer's control codes left out, each page ended by a form
// feed) or as the PDF of the virtual printer; or printed on the system's
// printer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formats/byte_output.h"
#include "pc/printer.h"

namespace trv {

// A printer that keeps the text of what it is sent: the code page 437
// glyphs as UTF-8, line ends as line feeds, form feeds kept; escape
// sequences (even one split between two writes), carriage returns and the
// other control codes left out.
class TextPrinter : public PrinterDevice {
 public:
  explicit TextPrinter(ByteWriter& out) : out_(out) {}
  void write(std::string_view bytes) override;

 private:
  ByteWriter& out_;
  bool afterEscape_ = false;  // an escape came; the byte after it says how long
  int toSkip_ = 0;            // bytes of an escape sequence still to come
};

// The text of a whole job.
void writePrintedText(std::string_view job, ByteWriter& out);

// The sheets the virtual 9-pin printer fills with the job, as a PDF on the
// paper of the locale, as a print queue gets it: the job that compose
// prints, or the job's bytes, each sheet drawn as soon as it is filled and
// the document written to out as it is made, as the printer does it.
// loadPdfWriter loads the print module that draws it, so that a failure to
// is told before anything is written. Each throws std::runtime_error when
// the module cannot be loaded or the document cannot be made; what out
// throws comes through as it is.
void loadPdfWriter();
void writePrintedPdf(const std::function<void(PrinterStream&)>& compose, ByteWriter& out);
void writePrintedPdf(std::string_view job, ByteWriter& out);

// The job that compose prints sent to the print queue as the interactive
// program sends it, under its title (code page 437): to the queue named,
// or the default one when none is; with no print queue at all, saved as a
// PDF file in the current directory and LPT1.PRN, the files saved then
// listed on err as the interactive program lists them. Throws
// CommandFailure when the printer is not responding, the job abandoned.
void printOnQueue(std::string_view title, const std::string& queue,
                  const std::function<void(PrinterStream&)>& compose, ByteSink& err);

}  // namespace trv
