// Any bytes as a print job of the virtual 9-pin printer: the sheets it
// fills, on Letter or A4 (the first byte chooses), and their PDF document.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "print/pdf_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const trv::Paper paper = (data[0] & 1) != 0 ? trv::Paper::A4 : trv::Paper::Letter;
  const std::string_view job(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<trv::PrintedPage> pages = trv::printEpson(job, paper);
  static const trv::PdfFonts fonts = trv::findFallbackFonts();
  try {
    (void)trv::renderPdf(pages, paper, fonts);
  } catch (const std::runtime_error&) {
    // The one failure the document may end with, which the caller reports.
  }
  return 0;
}
