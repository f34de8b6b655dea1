// The PDF document of the virtual printer's sheets: the sheet sizes, the
// characters in Courier and in the fallback fonts, documents that PDF tools
// read without complaint, the same bytes for the same job, and a document
// written as its sheets come.
#include "print/pdf_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/chart_job.h"
#include "tests/unit/print/printed_job.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::chartJob;
using test::PdfWord;
using test::wordAt;
using namespace std::string_literals;

using PdfDocumentTest = test::PrintedJobTest;
using test::numberedLines;

// Every print mode, a sheet left blank, and form feeds at the end.
std::string modesJob() {
  return "\x1b@FIRST SHEET \x1b"
         "EBOLD\x1b"
         "F \x0f"
         "CONDENSED\x12 \x1bW1WIDE\x1bW0 \x0eSO LINE\r\n"
         "\x1bMELITE\x1bP \x1b!\x08"
         "MASTER\x1b!"
         "\x00"
         " \x1bGDOUBLE\x1bH\tTAB\x08X\r\n"s +
         std::string(150, '\n') + "THIRD SHEET\r\n\f\f\r\n";
}

// Box drawing, Greek and a shade, which Courier lacks, from the second sheet
// on, in bold too; and the characters PDF strings escape.
std::string lateFallbackJob() {
  return "PLAIN FIRST PAGE (\\)\r\n\fBOX \xc9\xcd\xbb \x1b"
         "E\xba\xe0\x1b"
         "F\xb0\r\n\f";
}

uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

TEST_F(PdfDocumentTest, SheetSizeFollowsThePaper) {
  const std::vector<PdfWord> letter = print("X", Paper::Letter);
  ASSERT_EQ(letter.size(), 1u);
  EXPECT_DOUBLE_EQ(letter[0].pageWidth, 612.0);
  EXPECT_DOUBLE_EQ(letter[0].pageHeight, 792.0);
  EXPECT_NEAR(letter[0].xMin, 18.0, 0.01);
  const std::vector<PdfWord> a4 = print("X", Paper::A4);
  ASSERT_EQ(a4.size(), 1u);
  EXPECT_NEAR(a4[0].pageWidth, 595.28, 0.01);
  EXPECT_NEAR(a4[0].pageHeight, 841.89, 0.01);
  EXPECT_EQ(a4[0].column(), 1);
}

TEST_F(PdfDocumentTest, CodePage437Characters) {
  // a-umlaut and florin are Courier's; the box corners, the line and alpha
  // come from the TrueType font, or as the nearest characters without it.
  const std::string job = "\x84\x9f \xc9\xcd\xbb \xe0\xb0 (\\)";
  const std::vector<PdfWord> withFont = print(job);
  ASSERT_NE(wordAt(withFont, "äƒ", 1, 1), nullptr);
  const PdfWord* box = wordAt(withFont, "╔═╗", 1, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->column(), 4);
  EXPECT_NE(wordAt(withFont, "α░", 1, 1), nullptr);
  EXPECT_NE(wordAt(withFont, "(\\)", 1, 1), nullptr);

  const std::vector<PdfWord> nearest = print(job, Paper::Letter, PdfFonts{});
  ASSERT_NE(wordAt(nearest, "äƒ", 1, 1), nullptr);
  const PdfWord* plain = wordAt(nearest, "+=+", 1, 1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->column(), 4);
  EXPECT_NE(wordAt(nearest, "a#", 1, 1), nullptr);
}

// The characters a string escapes, one Courier draws of its own and one
// of the fallback font, each at every place of a line of 40 around the
// sixteen characters drawn at a time, come out as they went in.
TEST_F(PdfDocumentTest, EveryCharacterAtEveryPlaceOfALine) {
  constexpr int kLength = 40;
  const std::pair<char, std::string> odd[] = {
      {'(', "("}, {')', ")"}, {'\\', "\\"}, {'\x84', "ä"}, {'\xc9', "╔"}};
  std::string job;
  std::vector<std::string> expected;
  for (const auto& [character, shown] : odd) {
    for (int at = 0; at < kLength; ++at) {
      const std::string before(static_cast<size_t>(at), 'A');
      const std::string after(static_cast<size_t>(kLength - 1 - at), 'z');
      job += before + character + after + "\r\n";
      expected.push_back(before + shown + after);
    }
  }
  const std::vector<PdfWord> words = print(job);
  const int lines = formLines(Paper::Letter);
  for (size_t k = 0; k < expected.size(); ++k) {
    const int page = static_cast<int>(k) / lines + 1;
    const int line = static_cast<int>(k) % lines + 1;
    const PdfWord* word = wordAt(words, expected[k], page, line);
    ASSERT_NE(word, nullptr) << expected[k];
    EXPECT_EQ(word->column(), 1) << expected[k];
  }
}

// A fallback font that cannot be read leaves its characters to the nearest
// ones Courier has (the bold one to the regular font first), and the
// document is as sound as any.
TEST_F(PdfDocumentTest, AFallbackFontThatCannotBeReadGivesTheNearestCharacters) {
  const PdfFonts installed = findFallbackFonts();
  if (installed.regular.empty() || installed.bold.empty()) GTEST_SKIP() << "no fallback fonts";
  const std::string font = test::readFile(installed.regular);
  test::writeFile("empty.ttf", "");
  test::writeFile("header.ttf", font.substr(0, 300));
  test::writeFile("half.ttf", font.substr(0, font.size() / 2));
  test::writeFile("text.ttf", std::string(4096, 'x'));
  // The table directory pointing past the file's end.
  std::string far = font;
  far[12 + 8] = '\x7f';
  test::writeFile("far.ttf", far);
  struct Case {
    const char* name;
    PdfFonts fonts;
    const char* regular;  // the words of the job as drawn
    const char* bold;
  };
  const Case cases[] = {
      {"no such file", {"missing.ttf", "missing.ttf"}, "+=+", "|a"},
      {"an empty file", {"empty.ttf", "empty.ttf"}, "+=+", "|a"},
      {"only the file's header", {"header.ttf", "header.ttf"}, "+=+", "|a"},
      {"half the file", {"half.ttf", "half.ttf"}, "+=+", "|a"},
      {"not a font", {"text.ttf", "text.ttf"}, "+=+", "|a"},
      {"a table beyond the end", {"far.ttf", "far.ttf"}, "+=+", "|a"},
      {"the bold font only", {"half.ttf", installed.bold}, "+=+", "║α"},
      {"the regular font only", {installed.regular, "half.ttf"}, "╔═╗", "║α"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PdfWord> words = print(
        "\xc9\xcd\xbb \x1b"
        "E\xba\xe0",
        Paper::A4, c.fonts);
    EXPECT_NE(wordAt(words, c.regular, 1, 1), nullptr) << test::pdfText(words);
    EXPECT_NE(wordAt(words, c.bold, 1, 1), nullptr) << test::pdfText(words);
    EXPECT_EQ(test::runCommand("qpdf --check '" + pdf().string() + "' >/dev/null 2>&1; echo $?"),
              "0\n");
  }
}

// qpdf finds the structure sound (objects, offsets, stream lengths,
// compression), and pdffonts sees the standard fonts named, not embedded,
// and the fallback fonts embedded as subsets that map back to Unicode.
TEST_F(PdfDocumentTest, PdfToolsReadTheDocumentsWithoutComplaint) {
  const PdfFonts fonts = findFallbackFonts();
  if (fonts.regular.empty() || fonts.bold.empty()) GTEST_SKIP() << "no fallback fonts";
  struct Case {
    const char* name;
    std::string job;
    PdfFonts fonts;
    std::vector<std::string> fontLines;  // the start of each line pdffonts gives
  };
  const Case cases[] = {
      {"a chart", chartJob(200), fonts, {"Courier ", "Courier-Bold "}},
      {"print modes and a blank sheet", modesJob(), fonts, {"Courier ", "Courier-Bold "}},
      {"no print", "", fonts, {"Courier ", "Courier-Bold "}},
      {"the fallback fonts",
       lateFallbackJob(),
       fonts,
       {"Courier ", "Courier-Bold ",
        "TRVLAA+DejaVuSansMono                CID TrueType      Identity-H       yes yes yes",
        "TRVLAB+DejaVuSansMono-Bold           CID TrueType      Identity-H       yes yes yes"}},
      {"the nearest characters", lateFallbackJob(), PdfFonts{}, {"Courier ", "Courier-Bold "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(pdf(), renderPdf(printEpson(c.job, Paper::A4), Paper::A4, c.fonts));
    const std::string check = test::runCommand("qpdf --check '" + pdf().string() + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    const std::vector<std::string> lines =
        test::split(test::runCommand("pdffonts '" + pdf().string() + "' 2>&1"), "\n");
    ASSERT_EQ(lines.size(), c.fontLines.size() + 3)
        << test::runCommand("pdffonts " + pdf().string());
    for (size_t k = 0; k < c.fontLines.size(); ++k) {
      EXPECT_EQ(lines[k + 2].substr(0, c.fontLines[k].size()), c.fontLines[k]);
      if (k < 2) {
        EXPECT_NE(lines[k + 2].find("WinAnsi          no  no  no"), std::string::npos);
      }
    }
  }
}

TEST_F(PdfDocumentTest, SameJobSameBytes) {
  const std::string job = numberedLines(1, 80) +
                          "\x1b"
                          "E\xc9\xcd\xbb\f";
  const auto pages = printEpson(job, Paper::A4);
  EXPECT_EQ(renderPdf(pages, Paper::A4, findFallbackFonts()),
            renderPdf(pages, Paper::A4, findFallbackFonts()));
}

// The documents the PDF writer makes of these jobs, by the hash of their
// bytes with the streams inflated, so that any zlib gives the same; the
// fallback fonts are those of fonts-dejavu-core 2.37.
TEST_F(PdfDocumentTest, JobsGiveTheDocumentsTheyAlwaysGave) {
  const PdfFonts fonts = findFallbackFonts();
  struct Case {
    const char* name;
    std::string job;
    Paper paper;
    PdfFonts fonts;
    uint64_t hash;
  };
  const Case cases[] = {
      {"a chart of 200 days", chartJob(200), Paper::Letter, fonts, 0x9ac3029a96b31c5fULL},
      {"a chart of 3,000 days", chartJob(3000), Paper::Letter, fonts, 0xcd436f59b177bbebULL},
      {"print modes and a blank sheet", modesJob(), Paper::A4, fonts, 0x07f1a17e2023e87aULL},
      {"no print", "", Paper::Letter, fonts, 0x157c5f23b6eaef34ULL},
      {"nearest characters without the fonts", lateFallbackJob(), Paper::A4, PdfFonts{},
       0xc39e701bd0dcbe91ULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string inflated =
        test::inflatedPdf(renderPdf(printEpson(c.job, c.paper), c.paper, c.fonts));
    ASSERT_FALSE(inflated.empty());
    EXPECT_EQ(fnv1a(inflated), c.hash);
  }
  if (fonts.regular.empty() || std::filesystem::file_size(fonts.regular) != 343140 ||
      fonts.bold.empty() || std::filesystem::file_size(fonts.bold) != 334268) {
    GTEST_SKIP() << "other fallback fonts";
  }
  const std::string inflated =
      test::inflatedPdf(renderPdf(printEpson(lateFallbackJob(), Paper::A4), Paper::A4, fonts));
  ASSERT_FALSE(inflated.empty());
  EXPECT_EQ(fnv1a(inflated), 0x608ae23fc970fe7bULL);
}

// The A4 document of a job fed to a printout in pieces of the size given,
// and the pages it counted.
struct FedPrintout {
  std::string pdf;
  int pages;
};
FedPrintout fedInPieces(const std::string& job, const PdfFonts& fonts, size_t piece) {
  std::string pdf;
  PdfPrintout printout(Paper::A4, fonts, [&pdf](std::string_view bytes) { pdf.append(bytes); });
  for (size_t at = 0; at < job.size(); at += piece)
    printout.feed(std::string_view(job).substr(at, piece));
  printout.finish();
  return {pdf, printout.pageCount()};
}

// The document of a job fed in pieces of any size, a sheet drawn at a
// time, is the one of the whole job, the fallback fonts included wherever
// the sheets that need them come.
TEST_F(PdfDocumentTest, AJobFedPieceByPieceGivesTheDocumentOfTheWholeJob) {
  const PdfFonts fonts = findFallbackFonts();
  const std::pair<const char*, std::string> cases[] = {
      {"a chart", chartJob(120)},
      {"print modes, ESC sequences split anywhere", modesJob()},
      {"the fallback fonts from the first sheet", "\xc9\xcd\xbb\r\n\fSECOND\f"},
      {"the fallback fonts from the second sheet", lateFallbackJob()},
  };
  for (const auto& [name, job] : cases) {
    SCOPED_TRACE(name);
    const std::string whole = renderPdf(printEpson(job, Paper::A4), Paper::A4, fonts);
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(fedInPieces(job, fonts, piece).pdf, whole);
    }
  }
}

// A long job's document goes out while the job is drawn, its start before
// its last sheets are fed, fed as the programs feed it, a piece at a time.
TEST_F(PdfDocumentTest, ALongDocumentIsWrittenAsItsSheetsCome) {
  const std::string job = numberedLines(1, 200000);
  constexpr size_t kPiece = 64 * 1024;
  std::string pdf;
  size_t pieces = 0;
  PdfPrintout printout(Paper::Letter, findFallbackFonts(), [&](std::string_view bytes) {
    pdf.append(bytes);
    ++pieces;
  });
  const auto feed = [&](size_t from, size_t to) {
    for (size_t at = from; at < to; at += kPiece)
      printout.feed(std::string_view(job).substr(at, std::min(kPiece, to - at)));
  };
  feed(0, job.size() / 2);
  const size_t halfway = pdf.size();
  EXPECT_GT(halfway, 0u);
  feed(job.size() / 2, job.size());
  printout.finish();
  EXPECT_GT(pdf.size(), halfway);
  EXPECT_LT(pdf.size(), 3 * halfway);
  EXPECT_GT(pieces, 4u);
  EXPECT_EQ(pdf, renderPdf(printEpson(job, Paper::Letter), Paper::Letter, findFallbackFonts()));
}

// A job long enough to be laid out by a thread of its own gives the
// document of the whole job, fed in pieces of any size, the fallback fonts
// included where its last sheets first need them.
TEST_F(PdfDocumentTest, ALongJobGivesTheDocumentOfTheWholeJobFedAnyWay) {
  const PdfFonts fonts = findFallbackFonts();
  const std::string job = chartJob(3000) + lateFallbackJob();
  const std::string whole = renderPdf(printEpson(job, Paper::A4), Paper::A4, fonts);
  for (const size_t piece : {size_t{1000}, size_t{64 * 1024 + 5}, job.size()}) {
    SCOPED_TRACE(piece);
    const FedPrintout fed = fedInPieces(job, fonts, piece);
    EXPECT_EQ(fed.pdf, whole);
    EXPECT_EQ(fed.pages, (3000 + 54) / 55 + 2);
  }
}

// A sink that refuses the document's bytes stops it: what it threw comes
// out of the call that fed or finished the job, however far the job has
// got, and nothing is written after it.
TEST_F(PdfDocumentTest, ASinkThatRefusesStopsTheDocument) {
  const std::string job = chartJob(32767);
  // The document goes to the sink in four pieces or more.
  for (const size_t refused : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(refused);
    size_t calls = 0;
    size_t after = 0;
    const auto feedAll = [&] {
      PdfPrintout printout(Paper::A4, findFallbackFonts(), [&](std::string_view) {
        if (calls >= refused) ++after;
        if (++calls == refused) throw std::runtime_error("disk full");
      });
      for (size_t at = 0; at < job.size(); at += 64 * 1024)
        printout.feed(std::string_view(job).substr(at, 64 * 1024));
      printout.finish();
    };
    try {
      feedAll();
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "disk full");
    }
    EXPECT_EQ(after, 0u);
  }
}

TEST_F(PdfDocumentTest, AJobWithoutPrintMakesNoDocumentOrOneBlankPage) {
  for (const auto withoutPrint :
       {PdfPrintout::WithoutPrint::NoDocument, PdfPrintout::WithoutPrint::BlankPage}) {
    std::string pdf;
    PdfPrintout printout(
        Paper::Letter, findFallbackFonts(), [&pdf](std::string_view bytes) { pdf.append(bytes); },
        withoutPrint);
    printout.feed("\x1b@\r\n\f\f");
    printout.finish();
    if (withoutPrint == PdfPrintout::WithoutPrint::NoDocument) {
      EXPECT_EQ(pdf, "");
      EXPECT_EQ(printout.pageCount(), 0);
    } else {
      EXPECT_EQ(pdf, renderPdf({}, Paper::Letter, findFallbackFonts()));
      EXPECT_EQ(printout.pageCount(), 1);
    }
  }
}

}  // namespace
}  // namespace trv
