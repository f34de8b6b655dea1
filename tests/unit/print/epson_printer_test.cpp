// The virtual 9-pin printer seen through its PDF: where the words of a job
// land (sheet, line, column), how wide their characters are, which are
// bold; and its sheets the same however a job's bytes come.
#include "print/epson_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "print/pdf_document.h"
#include "tests/unit/print/printed_job.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::PdfWord;
using test::wordAt;
using namespace std::string_literals;

// Widths of one character in PDF points, 72 to the inch: pica is 72 / 10 = 7.2, elite 72 / 12 =
// 6.0, and double width is twice pica. Condensed at 4.2 puts 137 characters in 8 inches, since 576
// / 4.2 = 137.1.
constexpr double kPica = 7.2;
constexpr double kCondensed = 4.2;
constexpr double kDoubleWide = 14.4;
constexpr double kElite = 6.0;

using EpsonPrinterTest = test::PrintedJobTest;
using test::numberedLines;

// A word and where it must land. Sheet, line and column all count from 1, so the first character
// of a job is at 1, 1, 1.
struct Placed {
  std::string text;
  int page, line, column;
};

// The page count is compared for every case; an empty list of words leaves it as the sole check,
// as for a closing form feed that must add no sheet.
struct PaperCase {
  const char* name;
  std::string job;
  Paper paper;
  int pages;
  std::vector<Placed> expected;
};

TEST_F(EpsonPrinterTest, LinesFormFeedsAndSheets) {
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
    // pdf() is the document the print() call above has just written, so the count must be read
    // before the next case prints.
    EXPECT_EQ(test::pdfPageCount(pdf()), c.pages);
    for (const Placed& p : c.expected) {
      const PdfWord* word = wordAt(words, p.text, p.page, p.line);
      // The word is dereferenced below, so a missing one has to end the test here; the cases after
      // it are then not run.
      ASSERT_NE(word, nullptr) << p.text << " on sheet " << p.page << " line " << p.line;
      EXPECT_EQ(word->column(), p.column) << p.text;
    }
  }
}

// The job holds just the control codes. The word is appended at run time, so its first letter
// can't be taken into a hex escape: CONDENSED after \x04 stays a C.
struct ModeCase {
  const char* name;
  std::string job;
  std::string word;
  double pitch;
  bool bold;
};

TEST_F(EpsonPrinterTest, PrintModesAndTheirCancelling) {
  // Master select adds up its modes: 20, or \x14, is 16 + 4, condensed and double-strike at once.
  // The same byte on its own is DC4, which ends SO, so the printer must tell a parameter from a
  // control.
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
    // Control codes take up no room: the word still starts in column 1, whatever came before it.
    EXPECT_EQ(word->column(), 1);
    EXPECT_NEAR(word->pitch(), c.pitch, 0.01);
    // Bold is checked both ways: the word must be among the bold texts once, or not at all, so a
    // mode that fails to end is noticed too.
    EXPECT_EQ(test::pdfBoldTexts(pdf()).count(c.word), c.bold ? 1u : 0u);
  }
}

TEST_F(EpsonPrinterTest, ModesPlaceTheFollowingText) {
  // Five condensed characters, then pica; SO widens to the line's end only.
  const std::vector<PdfWord> words = print(
      "\x1b!\x04"
      "ABCD \x1b!\x00"
      "EFGH\r\n\x0eNAME\r\nNEXT"s);
  const PdfWord* condensed = wordAt(words, "ABCD", 1, 1);
  const PdfWord* pica = wordAt(words, "EFGH", 1, 1);
  ASSERT_NE(condensed, nullptr);
  ASSERT_NE(pica, nullptr);
  // The blank after ABCD is condensed as well, so pica starts 5 * 4.2 = 21 points on; at pica
  // width the distance would be 36.
  EXPECT_NEAR(pica->xMin - condensed->xMin, 5 * kCondensed, 0.01);
  EXPECT_NEAR(pica->pitch(), kPica, 0.01);
  const PdfWord* wide = wordAt(words, "NAME", 1, 2);
  const PdfWord* next = wordAt(words, "NEXT", 1, 3);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_NEAR(wide->pitch(), kDoubleWide, 0.01);
  EXPECT_NEAR(next->pitch(), kPica, 0.01);
}

TEST_F(EpsonPrinterTest, JobWithoutPrintFillsNoSheet) {
  // Moving the paper makes no sheet as long as the job prints nothing, though between two printed
  // sheets the same moves leave a blank one, as in the case of A and B above.
  EXPECT_TRUE(printEpson("\x1b@\r\n\r\n\f\f", Paper::Letter).empty());
  EXPECT_TRUE(printEpson("", Paper::Letter).empty());
}

// A cover sheet and one chart page as the chart job sends them through the
// printer stream: ESC @ at the top of each, three blank lines, the name in
// double width, the page heading by tabulation.
TEST_F(EpsonPrinterTest, ChartWithCoverSheet) {
  // The stream's bytes are gathered here and printed as one job once both sheets are complete.
  test::RecordingPrinter device;
  PrinterStream p(device);
  p.raw("\x1b@");
  p.declareWidth("LPT1:", 255);
  for (int i = 0; i < 3; ++i) p.line();
  // Eight characters in double width take 16 pica columns, so starting 8 before column 40 centers
  // the name there.
  p.tab(40 - 8);
  // SO follows the tabulation, so the name's starting column is still reached at pica width. No
  // DC4 is sent: the line end returns to pica, which the last check of this test relies on.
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
  // These nine characters end in column 9, so the tabulation to 10 that follows is already at its
  // place and the dash must land right there.
  p.print("PAGE # 1 ");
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
  // The form feed that closes the chart page must not add a third sheet.
  EXPECT_EQ(test::pdfPageCount(pdf()), 2);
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
  // JOHN and the blank make five wide characters, 5 * 14.4 = 72 points; a blank left at pica width
  // would show here.
  EXPECT_NEAR(name->xMin - wordAt(words, "JOHN", 1, 4)->xMin, 5 * kDoubleWide, 0.01);
  EXPECT_NEAR(wordAt(words, "THIS", 1, 6)->pitch(), kPica, 0.01);
}

// The sheets of every job are the same whether the job comes whole or a
// byte at a time, and whether the sheets taken are given back for others:
// runs of print of every length around the sixteen bytes
// the printer reads at a time, with the controls, escape sequences and
// code page 437 characters of printed jobs at every place.
std::vector<PrintedPage> sheetsByteAtATime(std::string_view job) {
  std::vector<PrintedPage> sheets;
  // The sheet is copied, because the printer lends it by reference and may fill the same object
  // again.
  EpsonPrinter printer(Paper::Letter, [&sheets](PrintedPage& sheet) { sheets.push_back(sheet); });
  for (char c : job) printer.feed(std::string_view(&c, 1));
  // A job may stop without a form feed, so the printer is told of the end before the sheets are
  // returned.
  printer.finish();
  return sheets;
}

// As the PDF document takes them: each sheet exchanged for one with runs
// of its own, many or one, whose room the printer uses again.
std::vector<PrintedPage> sheetsExchanged(std::string_view job) {
  std::vector<PrintedPage> sheets;
  PrintedPage many;
  // One hundred runs with 9,000 characters of text, against a single run of one character in the
  // other sheet. The jobs compared print no #, so anything left over from these sheets would stand
  // out.
  for (int k = 0; k < 100; ++k) many.add(5, 24, 7, true, std::string(90, '#'));
  PrintedPage one;
  one.add(65, 900, 24, true, "#");
  EpsonPrinter printer(Paper::Letter, [&](PrintedPage& sheet) {
    // The copy must come before the exchange, which overwrites the sheet. The size has then
    // already grown, so the first sheet is exchanged for many, the second for one, and so on by
    // turns.
    sheets.push_back(sheet);
    sheet = sheets.size() % 2 ? many : one;
  });
  printer.feed(job);
  printer.finish();
  return sheets;
}

// The runs of each sheet, and whether its text is theirs, one after
// another, and nothing more.
std::string described(const std::vector<PrintedPage>& sheets) {
  std::string text;
  for (const PrintedPage& sheet : sheets) {
    // Where the next run's text has to start. Runs of 5 and 3 characters must start at 0 and 5 and
    // leave this at 8, the size of the text. A gap or an overlap sets npos, which no text size
    // equals, so the sheet is marked.
    size_t next = 0;
    for (const PrintedRun& run : sheet.runs)
      next = run.start == next ? next + run.length : std::string::npos;
    text += next == sheet.text.size() ? "sheet\n" : "sheet with text of no run\n";
    for (const PrintedRun& run : sheet.runs) {
      text += std::to_string(run.line) + " " + std::to_string(run.x) + " " +
              std::to_string(run.pitch) + " " + std::to_string(run.bold) + " [" +
              std::string(sheet.textOf(run)) + "]\n";
    }
  }
  return text;
}

TEST(EpsonPrinterPieces, AJobGivesItsSheetsWholeOrByteByByteOrExchanged) {
  const std::vector<std::string> pieces = {"\r\n",
                                           "\f",
                                           "\t",
                                           "\b",
                                           "\x1b"
                                           "E",
                                           "\x1b"
                                           "F",
                                           "\x1b!\x04",
                                           "\x1bW1",
                                           "\x0e",
                                           "\x7f",
                                           "\xb3\xdb"};
  // The fixed seed makes the same jobs on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(120);
  // With 0 pieces the job is empty, which all three ways of feeding must agree on as well.
  std::uniform_int_distribution<int> count(0, 14);
  // Both bounds of the distribution are included, hence the size less one.
  std::uniform_int_distribution<size_t> which(0, pieces.size() - 1);
  // Up to 40 letters between two pieces, enough to pass 16 and 32, while 0 puts two pieces side by
  // side.
  std::uniform_int_distribution<int> length(0, 40);
  for (int k = 0; k < 300; ++k) {
    std::string job;
    for (int n = count(random); n > 0; --n) {
      // The letters count down, 3 giving DCB, so neighbors differ and a character lost, doubled or
      // moved changes the text.
      for (int c = length(random); c > 0; --c) job += static_cast<char>('A' + c % 26);
      job += pieces[which(random)];
    }
    const std::string sheets = described(printEpson(job, Paper::Letter));
    // The whole job's sheets are checked on their own first, because the comparisons below would
    // not notice a fault that all three ways share. PrintToString shows the control bytes of the
    // failing job in readable form.
    ASSERT_EQ(sheets.find("text of no run"), std::string::npos) << testing::PrintToString(job);
    ASSERT_EQ(sheets, described(sheetsByteAtATime(job))) << testing::PrintToString(job);
    ASSERT_EQ(sheets, described(sheetsExchanged(job))) << testing::PrintToString(job);
  }
}

}  // namespace
}  // namespace trv
