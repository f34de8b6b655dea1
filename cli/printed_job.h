// A printed job as the command line writes it: as text (its characters in
// UTF-8, the printer's control codes left out, each page ended by a form
// feed) or as the PDF of the virtual printer.
#pragma once

#include <string>
#include <string_view>

namespace trv {

// The job's characters: the code page 437 glyphs as UTF-8, line ends as
// line feeds, form feeds kept; escape sequences, carriage returns and the
// other control codes left out.
std::string printedText(std::string_view job);

// The sheets the virtual 9-pin printer fills with the job, as a PDF on the
// paper of the locale, as a print queue gets it. Throws std::runtime_error
// when it cannot be made (or the print module cannot be loaded).
std::string printedPdf(std::string_view job);

}  // namespace trv
