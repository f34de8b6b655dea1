// The virtual 9-pin printer seen through its PDF: where the words of a job
// land (sheet, line, column), how wide their characters are, which are bold.
#include "print/epson_pdf.h"

#include <gtest/gtest.h>
#include <hpdf.h>

#include <cstdint>
#include <filesystem>

#include "tests/chart_job.h"
#include "tests/unit/pdf_text.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::chartJob;
using test::PdfWord;
using namespace std::string_literals;

// Jobs are byte strings with raw printer codes. printEpson turns one into pages and renderPdf
// turns the pages into a document, which is then either read back as placed words through the
// fixture's print() or compared by its bytes or hash. Each print() overwrites the same job.pdf, so
// page count and bold texts must be asked for before the next one. Literals are split after \x1b
// where a letter such as E would be read as another hex digit, and those holding a zero byte need
// the s suffix to keep what follows it.
constexpr double kPica = 7.2;
// The printed line is 8 inches or 576 points wide: 137 condensed characters take 575.4 points and
// still fit, a 138th would reach 579.6. In pica the same line holds 80.
constexpr double kCondensed = 4.2;
constexpr double kDoubleWide = 14.4;
constexpr double kElite = 6.0;

// googletest builds a new fixture for each test, so tests do not see each other's directory or
// file.
class EpsonPdfTest : public ::testing::Test {
 protected:
  std::vector<PdfWord> print(std::string_view job, Paper paper = Paper::Letter,
                             const PdfFonts& fonts = findFallbackFonts()) {
    // Both steps get the same paper, since the length of the form and the size of the sheet have
    // to agree.
    test::writeFile(pdf(), renderPdf(printEpson(job, paper), paper, fonts));
    return test::pdfWordsOfFile(pdf());
  }
  std::filesystem::path pdf() const { return dir.path() / "job.pdf"; }

  test::TempDir dir;
};

// "L001\r\n" ... up to the last number.
std::string numberedLines(int first, int last) {
  std::string job;
  char line[16];
  for (int n = first; n <= last; ++n) {
    std::snprintf(line, sizeof line, "L%03d\r\n", n);
    job += line;
  }
  return job;
}

// The word with this text on that sheet and line, or null.
const PdfWord* wordAt(const std::vector<PdfWord>& words, const std::string& text, int page,
                      int line) {
  for (const PdfWord& word : words)
    if (word.text == text && word.page == page && word.line() == line) return &word;
  return nullptr;
}

struct Placed {
  std::string text;
  int page, line, column;
};

// The expected list names only the words worth checking, not all that are printed; an empty list
// leaves the page count as the only check.
struct PaperCase {
  const char* name;
  std::string job;
  Paper paper;
  int pages;
  std::vector<Placed> expected;
};

TEST_F(EpsonPdfTest, LinesFormFeedsAndSheets) {
  // At 12 points a line, Letter with 792 points holds 66 lines and A4 with 841.89 holds 70. A
  // sheet without print counts only when print follows on a later one: "A\f\r\n\fB" gives three
  // sheets, "A\f\r\n" one. In the last job ESC K carries a count of 2 in two bytes, low byte
  // first, and swallows QQ; ESC * carries a mode and a count of 1 and swallows one Q. The ESC at
  // the very end has no code after it and prints nothing.
  const PaperCase cases[] = {
      {"66 lines fill one Letter form",
       numberedLines(1, 66),
       Paper::Letter,
       1,
       {{"L001", 1, 1, 1}, {"L066", 1, 66, 1}}},
      {"the 67th line starts the next sheet",
       numberedLines(1, 67),
       Paper::Letter,
       2,
       {{"L066", 1, 66, 1}, {"L067", 2, 1, 1}}},
      {"a form feed after a full form feeds no blank sheet",
       numberedLines(1, 66) + "\fNEXT",
       Paper::Letter,
       2,
       {{"NEXT", 2, 1, 1}}},
      {"a closing form feed after a full form", numberedLines(1, 66) + "\f", Paper::Letter, 1, {}},
      {"an A4 form holds 70 lines",
       numberedLines(1, 71),
       Paper::A4,
       2,
       {{"L070", 1, 70, 1}, {"L071", 2, 1, 1}}},
      {"a chart page break: the line end after the form feed",
       "\r\n\r\n\r\nPAGE\f\r\nNEXT",
       Paper::Letter,
       2,
       {{"PAGE", 1, 4, 1}, {"NEXT", 2, 2, 1}}},
      {"paper moved between two form feeds is a blank sheet",
       "A\f\r\n\fB",
       Paper::Letter,
       3,
       {{"A", 1, 1, 1}, {"B", 3, 1, 1}}},
      {"paper moved after the last print feeds no sheet", "A\f\r\n", Paper::Letter, 1, {}},
      {"carriage return to the left margin, blanks as columns",
       "    ABC\rX\r\nDEF",
       Paper::Letter,
       1,
       {{"ABC", 1, 1, 5}, {"X", 1, 1, 1}, {"DEF", 1, 2, 1}}},
      {"a line wider than 8 inches goes on on the next line",
       std::string(80, 'X') + "YZ",
       Paper::Letter,
       1,
       {{std::string(80, 'X'), 1, 1, 1}, {"YZ", 1, 2, 1}}},
      {"condensed: 137 characters to a line",
       "\x0f" + std::string(137, 'C') + "DE",
       Paper::Letter,
       1,
       {{std::string(137, 'C'), 1, 1, 1}, {"DE", 1, 2, 1}}},
      {"parameters of other ESC codes are not printed",
       "\x1b"
       "3XAB\r\n\x1bK\x02\x00QQOK\r\n\x1b*\x00\x01\x00QCD\r\nEF\x1b"s,
       Paper::Letter,
       1,
       {{"AB", 1, 1, 1}, {"OK", 1, 2, 1}, {"CD", 1, 3, 1}, {"EF", 1, 4, 1}}},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PdfWord> words = print(c.job, c.paper);
    EXPECT_EQ(test::pdfPageCount(pdf()), c.pages);
    for (const Placed& p : c.expected) {
      const PdfWord* word = wordAt(words, p.text, p.page, p.line);
      // An assertion, not an expectation, because the word is dereferenced next; a missing word
      // therefore also ends the remaining cases.
      ASSERT_NE(word, nullptr) << p.text << " on sheet " << p.page << " line " << p.line;
      EXPECT_EQ(word->column(), p.column) << p.text;
    }
  }
}

TEST_F(EpsonPdfTest, SheetSizeFollowsThePaper) {
  const std::vector<PdfWord> letter = print("X", Paper::Letter);
  ASSERT_EQ(letter.size(), 1u);
  EXPECT_DOUBLE_EQ(letter[0].pageWidth, 612.0);
  EXPECT_DOUBLE_EQ(letter[0].pageHeight, 792.0);
  // The printed area is centred on the sheet: (612 - 576) / 2 = 18 points on the left.
  EXPECT_NEAR(letter[0].xMin, 18.0, 0.01);
  const std::vector<PdfWord> a4 = print("X", Paper::A4);
  ASSERT_EQ(a4.size(), 1u);
  EXPECT_NEAR(a4[0].pageWidth, 595.28, 0.01);
  EXPECT_NEAR(a4[0].pageHeight, 841.89, 0.01);
  // column() works out the margin from the page width, here 9.64 points, so column 1 shows that
  // the area is centred on A4 as well.
  EXPECT_EQ(a4[0].column(), 1);
}

// The job holds only the codes; the word is appended to it and so is the first thing printed in
// the mode under test.
struct ModeCase {
  const char* name;
  std::string job;
  std::string word;
  double pitch;
  bool bold;
};

TEST_F(EpsonPdfTest, PrintModesAndTheirCancelling) {
  // Master select takes a sum of bits: 4 is condensed, 16 double-strike and 20 both. The job
  // ending in master select 0 depends on its s suffix: without the zero byte, ESC ! would take the
  // Z of ZERO as its parameter.
  const ModeCase cases[] = {
      {"power-on pica", "", "PICA", kPica, false},
      {"master select 4: condensed", "\x1b!\x04", "CONDENSED", kCondensed, false},
      {"master select 16: double-strike", "\x1b!\x10", "STRIKE", kPica, true},
      {"master select 20: condensed double-strike", "\x1b!\x14", "BOTH", kCondensed, true},
      {"ESC E: emphasized",
       "\x1b"
       "E",
       "EMPH", kPica, true},
      {"ESC F ends emphasized",
       "\x1b"
       "E\x1b"
       "F",
       "PLAIN", kPica, false},
      {"master select cancels what it does not select",
       "\x1b"
       "E\x1b!\x04",
       "CANCEL", kCondensed, false},
      {"master select 0 cancels condensed double-strike", "\x1b!\x14\x1b!\x00"s, "ZERO", kPica,
       false},
      {"ESC @ resets",
       "\x1b!\x14\x1b"
       "E\x1b@",
       "RESET", kPica, false},
      {"SO: double width", "\x0e", "WIDE", kDoubleWide, false},
      {"DC4 ends SO", "\x0e\x14", "NARROW", kPica, false},
      {"ESC W 1: double width", "\x1bW\x01", "W", kDoubleWide, false},
      {"SI: condensed", "\x0f", "SI", kCondensed, false},
      {"DC2 ends condensed", "\x0f\x12", "DC", kPica, false},
      {"ESC M: elite", "\x1bM", "ELITE", kElite, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PdfWord> words = print(c.job + c.word);
    const PdfWord* word = wordAt(words, c.word, 1, 1);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->column(), 1);
    EXPECT_NEAR(word->pitch(), c.pitch, 0.01);
    // A set holds a text once at most, so the count is 0 or 1, and it is 1 only if the bold text
    // is exactly this word.
    EXPECT_EQ(test::pdfBoldTexts(pdf()).count(c.word), c.bold ? 1u : 0u);
  }
}

TEST_F(EpsonPdfTest, ModesPlaceTheFollowingText) {
  // Five condensed characters, then pica; SO widens to the line's end only.
  const std::vector<PdfWord> words = print(
      "\x1b!\x04"
      "ABCD \x1b!\x00"
      "EFGH\r\n\x0eNAME\r\nNEXT"s);
  const PdfWord* condensed = wordAt(words, "ABCD", 1, 1);
  const PdfWord* pica = wordAt(words, "EFGH", 1, 1);
  ASSERT_NE(condensed, nullptr);
  ASSERT_NE(pica, nullptr);
  // The four letters and the blank after them are all condensed, 5 x 4.2 = 21 points, so the pica
  // text begins between two pica columns.
  EXPECT_NEAR(pica->xMin - condensed->xMin, 5 * kCondensed, 0.01);
  EXPECT_NEAR(pica->pitch(), kPica, 0.01);
  const PdfWord* wide = wordAt(words, "NAME", 1, 2);
  const PdfWord* next = wordAt(words, "NEXT", 1, 3);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_NEAR(wide->pitch(), kDoubleWide, 0.01);
  EXPECT_NEAR(next->pitch(), kPica, 0.01);
}

TEST_F(EpsonPdfTest, CodePage437Characters) {
  // a-umlaut and florin are Courier's; the box corners, the line and alpha
  // come from the TrueType font, or as the nearest characters without it.
  const std::string job = "\x84\x9f \xc9\xcd\xbb \xe0\xb0";
  const std::vector<PdfWord> withFont = print(job);
  ASSERT_NE(wordAt(withFont, "äƒ", 1, 1), nullptr);
  const PdfWord* box = wordAt(withFont, "╔═╗", 1, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->column(), 4);
  EXPECT_NE(wordAt(withFont, "α░", 1, 1), nullptr);

  // Empty PdfFonts leave only Courier. Each replacement is a single character, so the columns stay
  // the same as with the font.
  const std::vector<PdfWord> nearest = print(job, Paper::Letter, PdfFonts{});
  ASSERT_NE(wordAt(nearest, "äƒ", 1, 1), nullptr);
  const PdfWord* plain = wordAt(nearest, "+=+", 1, 1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->column(), 4);
  EXPECT_NE(wordAt(nearest, "a#", 1, 1), nullptr);
}

TEST_F(EpsonPdfTest, SameJobSameBytes) {
  // 80 lines run over the 70 of an A4 form, and the bold box characters bring in the fallback
  // font, so the comparison covers several sheets and fonts.
  const std::string job = numberedLines(1, 80) +
                          "\x1b"
                          "E\xc9\xcd\xbb\f";
  const auto pages = printEpson(job, Paper::A4);
  EXPECT_EQ(renderPdf(pages, Paper::A4, findFallbackFonts()),
            renderPdf(pages, Paper::A4, findFallbackFonts()));
}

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
// on.
std::string lateFallbackJob() {
  // The second sheet has such characters both in plain and in emphasized print, and the first has
  // none, so the need for the fonts shows only after a sheet is finished.
  return "PLAIN FIRST PAGE\r\n\fBOX \xc9\xcd\xbb \x1b"
         "E\xba\xe0\x1b"
         "F\xb0\r\n\f";
}

// The 64-bit FNV-1a hash: first the exclusive or, then the multiplication, which wraps around as
// unsigned arithmetic does. Changing that order would change all the hashes below.
uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (char c : bytes) {
    // Without the cast a signed char above 0x7f would be widened with its sign and give another
    // hash.
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

// The documents the PDF writer has always made of these jobs, by their hash,
// with libharu 2.3.0 and the DejaVu fonts of fonts-dejavu-core 2.37.
TEST_F(EpsonPdfTest, JobsGiveTheDocumentsTheyAlwaysGave) {
  // The bytes depend on the library that writes them, so the hashes hold for this one version
  // only.
  if (std::string_view(HPDF_GetVersion()) != "2.3.0") GTEST_SKIP() << "another libharu";
  const PdfFonts fonts = findFallbackFonts();
  struct Case {
    const char* name;
    std::string job;
    Paper paper;
    PdfFonts fonts;
    uint64_t hash;
  };
  // These jobs are checked whatever fallback fonts are installed, so they have to do without
  // glyphs from them. A new hash says only that some byte changed, not which one or whether the
  // sheets look different.
  const Case cases[] = {
      {"a chart of 200 days", chartJob(200), Paper::Letter, fonts, 0x4fe4119d6b4a286cULL},
      {"a chart of 3,000 days", chartJob(3000), Paper::Letter, fonts, 0xd15e1d73d5442585ULL},
      {"print modes and a blank sheet", modesJob(), Paper::A4, fonts, 0x7f3f4a8414c8b280ULL},
      {"no print", "", Paper::Letter, fonts, 0x3d473d9c8385a6f2ULL},
      {"nearest characters without the fonts", lateFallbackJob(), Paper::A4, PdfFonts{},
       0xcff1331cc9d7d749ULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fnv1a(renderPdf(printEpson(c.job, c.paper), c.paper, c.fonts)), c.hash);
  }
  // The last document embeds glyphs from the font file, so its hash holds only for a file of this
  // size. The empty name is ruled out first because file_size throws when there is no such file.
  if (fonts.regular.empty() || std::filesystem::file_size(fonts.regular) != 343140) {
    GTEST_SKIP() << "other fallback fonts";
  }
  EXPECT_EQ(fnv1a(renderPdf(printEpson(lateFallbackJob(), Paper::A4), Paper::A4, fonts)),
            0x5d2a2776f9b850b2ULL);
}

// The document of a job fed in pieces of any size, a sheet drawn at a
// time, is the one of the whole job; a sheet that needs the fallback fonts
// after sheets drawn without them makes the job be drawn again.
TEST_F(EpsonPdfTest, AJobFedPieceByPieceGivesTheDocumentOfTheWholeJob) {
  const PdfFonts fonts = findFallbackFonts();
  struct Case {
    const char* name;
    std::string job;
    bool drawnAgain;
  };
  const Case cases[] = {
      {"a chart", chartJob(120), false},
      {"print modes, ESC sequences split anywhere", modesJob(), false},
      {"the fallback fonts from the first sheet", "\xc9\xcd\xbb\r\n\fSECOND\f", false},
      {"the fallback fonts from the second sheet", lateFallbackJob(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string whole = renderPdf(printEpson(c.job, Paper::A4), Paper::A4, fonts);
    // Fed byte by byte, each ESC sequence is split at all its places; 7 splits at changing places,
    // and 4096 passes a short job in one piece.
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(piece);
      std::string pdf;
      for (const bool fallback : {false, true}) {
        // Each attempt needs a new printout and the job from its first byte, since the sheets
        // already drawn cannot take up the fonts afterwards.
        PdfPrintout printout(Paper::A4, fonts, fallback);
        for (size_t at = 0; at < c.job.size(); at += piece)
          printout.feed(std::string_view(c.job).substr(at, piece));
        // finish() comes before save() and returns false when the job has to be drawn again. That
        // may happen only in the first attempt, the one without the fallback fonts declared.
        if (!printout.finish()) {
          EXPECT_TRUE(c.drawnAgain);
          EXPECT_FALSE(fallback);
          continue;
        }
        // Success has to come in the expected attempt: a job whose first sheet already needs the
        // fonts must not be drawn twice.
        EXPECT_EQ(fallback, c.drawnAgain);
        printout.save([&pdf](std::string_view bytes) { pdf.append(bytes); });
        break;
      }
      // If both attempts fail, pdf is still empty and the comparison reports it.
      EXPECT_EQ(pdf, whole);
    }
  }
}

TEST_F(EpsonPdfTest, JobWithoutPrintFillsNoSheet) {
  EXPECT_TRUE(printEpson("\x1b@\r\n\r\n\f\f", Paper::Letter).empty());
  EXPECT_TRUE(printEpson("", Paper::Letter).empty());
}

// A cover sheet and one chart page as the chart job sends them through the
// printer stream: ESC @ at the top of each, three blank lines, the name in
// double width, the page heading by tabulation.
TEST_F(EpsonPdfTest, ChartWithCoverSheet) {
  test::RecordingPrinter device;
  PrinterStream p(device);
  p.raw("\x1b@");
  p.declareWidth("LPT1:", 255);
  for (int i = 0; i < 3; ++i) p.line();
  // The name has 8 characters of double width and so covers 16 pica columns; starting at 40 - 8 =
  // 32 centres it around column 40.
  p.tab(40 - 8);
  // Double width is switched on after the tabulation, so that the way to column 32 is still
  // measured in pica. It ends with the line, so no code is needed to switch it off.
  p.raw("\x0e");
  p.line("JOHN DOE");
  p.line();
  p.tab(15);
  p.line("THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:");
  p.line();
  p.tab(25);
  p.line("TRIVELO (R) SOFTWARE");
  p.raw("\f");
  p.raw("\x1b@");
  for (int i = 0; i < 3; ++i) p.line();
  p.print("PAGE # 1 ");
  // The heading begun before is 9 characters long, so column 10 is already reached and the dash
  // follows directly.
  p.tab(10);
  p.print("- FOR JOHN DOE");
  p.tab(52);
  p.line("DATE PREPARED: 12-20-2026");
  p.line();
  p.tab(6);
  p.print("DATE");
  p.tab(32);
  p.print("(-)");
  p.tab(51);
  p.print("(0)");
  p.tab(70);
  p.line("(+)");
  p.line();
  p.print("Sun  Dec 20  2026 P+ ");
  p.tab(40);
  p.print("P");
  p.tab(52);
  p.print("|");
  p.tab(61);
  p.line("E");
  p.raw("\f");

  const std::vector<PdfWord> words = print(device.bytes);
  // The form feed that closes the job adds no third sheet.
  EXPECT_EQ(test::pdfPageCount(pdf()), 2);
  // The columns follow from the text: "DATE PREPARED: " starts in column 52 and has 15 characters,
  // so the date stands in column 67.
  const Placed expected[] = {
      {"JOHN", 1, 4, 32}, {"THIS", 1, 6, 15},      {"TRIVELO", 1, 8, 25},    {"PAGE", 2, 4, 1},
      {"-", 2, 4, 10},    {"PREPARED:", 2, 4, 57}, {"12-20-2026", 2, 4, 67}, {"DATE", 2, 6, 6},
      {"(-)", 2, 6, 32},  {"(0)", 2, 6, 51},       {"(+)", 2, 6, 70},        {"Sun", 2, 8, 1},
      {"P+", 2, 8, 19},   {"P", 2, 8, 40},         {"|", 2, 8, 52},          {"E", 2, 8, 61},
  };
  for (const Placed& e : expected) {
    const PdfWord* word = wordAt(words, e.text, e.page, e.line);
    ASSERT_NE(word, nullptr) << e.text;
    EXPECT_EQ(word->column(), e.column) << e.text;
  }
  const PdfWord* name = wordAt(words, "DOE", 1, 4);
  ASSERT_NE(name, nullptr);
  EXPECT_NEAR(name->pitch(), kDoubleWide, 0.01);
  // Four letters and a blank of double width, 5 x 14.4 = 72 points. The loop above has already
  // made sure that JOHN and THIS are found, so they are used here without a check.
  EXPECT_NEAR(name->xMin - wordAt(words, "JOHN", 1, 4)->xMin, 5 * kDoubleWide, 0.01);
  EXPECT_NEAR(wordAt(words, "THIS", 1, 6)->pitch(), kPica, 0.01);
}

}  // namespace
}  // namespace trv
