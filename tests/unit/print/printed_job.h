// What the tests of the virtual printer share: a job printed to a PDF in a
// folder of its own and read back as words, and numbered lines to fill
// pages with.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "print/epson_printer.h"
#include "print/pdf_document.h"
#include "tests/unit/pdf_text.h"
#include "tests/unit/test_support.h"

namespace trv::test {

class PrintedJobTest : public ::testing::Test {
 protected:
  std::vector<PdfWord> print(std::string_view job, Paper paper = Paper::Letter,
                             const PdfFonts& fonts = findFallbackFonts()) {
    writeFile(pdf(), renderPdf(printEpson(job, paper), paper, fonts));
    return pdfWordsOfFile(pdf());
  }
  std::filesystem::path pdf() const { return dir.path() / "job.pdf"; }

  TempDir dir;
};

// "L001\r\n" ... up to the last number.
inline std::string numberedLines(int first, int last) {
  std::string job;
  char line[16];
  for (int n = first; n <= last; ++n) {
    std::snprintf(line, sizeof line, "L%03d\r\n", n);
    job += line;
  }
  return job;
}

}  // namespace trv::test
