// A printed job as the command line writes it: as text (its characters in
// UTF-8, the printer's control codes left out, each page ended by a form
// feed) or as the PDF of the virtual printer.
#pragma once

#include <string>
#include <string_view>

#include "pc/printer.h"

namespace trv {

// A printer that keeps the text of what it is sent: the code page 437
// glyphs as UTF-8, line ends as line feeds, form feeds kept; escape
// sequences (even one split between two writes), carriage returns and the
// other control codes left out.
class TextPrinter : public PrinterDevice {
 public:
  void write(std::string_view bytes) override;
  // Room for this much text, so that a long job's text is not moved as it
  // grows.
  void reserve(size_t bytes) { text_.reserve(bytes); }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  bool afterEscape_ = false;  // an escape came; the byte after it says how long
  int toSkip_ = 0;            // bytes of an escape sequence still to come
};

// The text of a whole job.
std::string printedText(std::string_view job);

// The sheets the virtual 9-pin printer fills with the job, as a PDF on the
// paper of the locale, as a print queue gets it. Throws std::runtime_error
// when it cannot be made (or the print module cannot be loaded).
std::string printedPdf(std::string_view job);

}  // namespace trv
