// The cover sheet: its lines for a typed person with the product banner or
// a preparer's message, the name's place for each style, the birth facts
// and chart span in their edge cases, and the legend's widths.
#include "compose/cover_sheet.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "compose/cover_texts.h"
#include "records/preparer_file.h"
#include "records/printer_settings.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::TempDir;

// Columns count from 1. With an empty text the result is still column - 1 blanks, which differs
// from an empty line.
std::string at(int column, const std::string& text) {
  return std::string(static_cast<size_t>(column - 1), ' ') + text;
}

ChartRequest annLee() {
  ChartRequest r;
  r.name = "Ann Lee";
  r.birthdate = {7, 4, 1776};
  r.firstDate = {6, 9, 1995};
  // The true number of days between the two dates above. The tests that change the birthdate must
  // set this count as well, because nothing here works it out.
  r.dayCount = 79962;
  r.days = 30;
  r.coverSheet = true;
  r.output = ChartOutput::Printer;
  return r;
}

struct CoverRun {
  TempDir dir;
  test::RecordingPrinter device;
  // Must stay declared after device, which it is bound to, as members are constructed in
  // declaration order.
  PrinterStream printer{device};
  // The cover sheet composed with the settings and the preparer's message
  // that the files of the directory give.
  std::vector<std::string> print(const ChartRequest& r) {
    // Both files are read at this moment, so a test has to write them after creating the CoverRun
    // and before calling print.
    composeCoverSheet(printer, r, readPrinterSettings(), readPreparerMessage());
    const std::string& bytes = device.bytes;
    EXPECT_EQ(bytes.back(), '\f');
    // The first form feed is also the last byte, which proves that the cover takes exactly one
    // sheet.
    EXPECT_EQ(bytes.find('\f'), bytes.size() - 1);
    // The form feed is cut off before splitting. The last line's own line end then leaves an empty
    // final entry.
    return test::split(bytes.substr(0, bytes.size() - 1), "\r\n");
  }
};

// A DEALERID.DAT record: the flag and four 80-character lines.
std::string preparerRecord(char flag, const std::vector<std::string>& message) {
  std::string record(1, flag);
  for (size_t k = 0; k < 4; ++k) {
    std::string line = k < message.size() ? message[k] : "";
    // resize pads a short line with blanks and cuts a long one, so the record always has 1 + 4 *
    // 80 = 321 bytes. Lines not given become blank.
    line.resize(80, ' ');
    record += line;
  }
  return record;
}

TEST(CoverSheet, TypedPersonWithTheBanner) {
  CoverRun run;
  const std::vector<std::string> sheet = run.print(annLee());
  // The start of the sheet, up to the first legend line. The years are 79962 / 365.25 = 218.92;
  // dividing by 365 would give 219.07.
  const std::vector<std::string> expected = {
      "\x1b@",
      "",
      "",
      at(33,
         "\x0e"
         "ANN LEE"),
      "",
      at(15, "THIS CHART HAS BEEN PREPARED ESPECIALLY FOR YOU BY:"),
      "",
      at(25, "TRIVELO (R) SOFTWARE"),
      at(25, "A PRODUCT OF TRIVELO SOFT WORKS"),
      at(25, "ALL RIGHTS RESERVED, 2026."),
      "",
      "",
      at(17, "YOUR BIRTHDATE WAS 4 JULY, 1776 AND IT WAS A"),
      at(14, "THURSDAY WHICH OCCURRED 79962 DAYS, OR 218.92 YEARS AGO."),
      "",
      "",
      at(25, "YOUR CHART WILL BE FOR 30 DAYS."),
      at(25, "IT STARTS AT 9 JUNE, 1995 "),
      at(25, "AND WILL END AT 8 JULY, 1995 "),
      "",
      "",
      at(17, "THE MEDIAN LINE (0) IS YOUR CRITICAL POINT AND IS"),
  };
  // Guards the iterator range below, which would run past the end of a shorter sheet.
  ASSERT_GT(sheet.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(sheet.begin(), sheet.begin() + expected.size()), expected);
  const std::vector<std::string> symbols = {
      at(32, "GRAPHIC SYMBOLS:"),
      "",
      at(22, "| = MEDIAN LINE             (0 LINE)"),
      at(22, "P = PHYSICAL CYCLE          (23 DAY)"),
      at(22, "E = EMOTIONAL CYCLE         (28 DAY)"),
      at(22, "I = INTELLECTUAL CYCLE      (33 DAY)"),
      "",
      "",
      at(17, "IN ADDITION TO THE ABOVE SYMBOLS, THE FOLLOWING"),
      at(17, "ARE USED TO MARK THE CRITICAL DATES:"),
      "",
      at(22, "E* ASCENDING or DESCENDING `E' CYCLE"),
      at(22, "P+ ASCENDING               `P' CYCLE"),
      at(22, "I+ ASCENDING               `I' CYCLE"),
      at(22, "P- DESCENDING              `P' CYCLE"),
      at(22, "I- DESCENDING              `I' CYCLE"),
      "",
      "",
      at(15, "THE P- AND I- ARE USED TO DENOTE THAT THE MEDIAN POINT"),
  };
  // After the median line paragraph's four lines and two empty lines.
  ASSERT_GE(sheet.size(), 27 + symbols.size());
  // The median paragraph starts at index 21: four lines and two empty ones lead to 27.
  EXPECT_EQ(std::vector<std::string>(sheet.begin() + 27, sheet.begin() + 27 + symbols.size()),
            symbols);
  // Counted from the end, the closing paragraph's six lines and the empty final entry take seven
  // places, so the eighth is the blank line before it.
  EXPECT_EQ(sheet[sheet.size() - 8], "");
  EXPECT_EQ(sheet[sheet.size() - 7],
            at(15, "THE PREPARER OF THIS CHART IS NOT RESPONSIBLE FOR THE"));
  EXPECT_EQ(sheet.back(), "") << "the last legend line ends before the form feed";
}

TEST(CoverSheet, PreparerMessageOrBanner) {
  const std::vector<std::string> banner = {at(25, "TRIVELO (R) SOFTWARE"),
                                           at(25, "A PRODUCT OF TRIVELO SOFT WORKS"),
                                           at(25, "ALL RIGHTS RESERVED, 2026.")};
  struct Case {
    const char* what;
    std::string file;  // empty: no DEALERID.DAT
    std::vector<std::string> block;
  };
  // The message is used only with the flag '*'. Each line ends at its first pair of blanks, so
  // "Suite 4" is dropped and a line that starts with two blanks comes out empty. Three lines are
  // printed even when empty, as 39 blanks, while a blank fourth one is left out. Lines are centred
  // at 40 minus half their length, with halves going to the even column: 5 letters give 38 and 7
  // give 36. A line of 80 starts at column 1.
  const Case cases[] = {
      {"three lines, the fourth blank",
       preparerRecord('*', {"Harmony Health Store", "12 Main Street  Suite 4", "  Ask for Jo"}),
       {at(30, "HARMONY HEALTH STORE"), at(33, "12 MAIN STREET"), at(40, "")}},
      {"four lines",
       preparerRecord('*', {"Harmony", "Health", "Store", "Open daily"}),
       {at(36, "HARMONY"), at(37, "HEALTH"), at(38, "STORE"), at(35, "OPEN DAILY")}},
      {"a line without a pair of blanks is used whole",
       preparerRecord('*', {std::string(80, 'a'), "b", "c"}),
       {at(1, std::string(80, 'A')), at(40, "B"), at(40, "C")}},
      {"a short file written with a line end",
       "*Bio Shop\n",
       {at(36, "BIO SHOP"), at(40, ""), at(40, "")}},
      {"another flag", preparerRecord('Y', {"Harmony"}), banner},
      {"no preparer file", "", banner},
  };
  for (const Case& c : cases) {
    CoverRun run;
    // An empty content means that no file is written at all, not that an empty one is.
    if (!c.file.empty()) test::writeFile(kPreparerFile, c.file);
    const std::vector<std::string> sheet = run.print(annLee());
    // The block starts at index 7 because these runs have no style file, so the three top lines
    // are present.
    const std::vector<std::string> block(sheet.begin() + 7, sheet.begin() + 7 + c.block.size());
    EXPECT_EQ(block, c.block) << c.what;
    EXPECT_EQ(sheet.at(7 + c.block.size()), "") << c.what;
    // Two empty lines follow the block whether it has three or four lines. The 18 characters from
    // column 17 are the opening words of the birthdate line.
    EXPECT_EQ(sheet.at(9 + c.block.size()).substr(16, 18), "YOUR BIRTHDATE WAS") << c.what;
    EXPECT_EQ(test::readFile(kPreparerFile), c.file) << "only read: " << c.what;
  }
}

// Makes a file one this process cannot open for writing: read-only mode,
// and for root the immutable attribute as well; undone when it goes.
class WriteProtected {
 public:
  explicit WriteProtected(const char* name) : name_(name) {
    ::chmod(name_, 0444);
    // For an ordinary user the mode alone is enough. Root ignores mode bits, so only then is the
    // attribute tried.
    if (!writable()) return;
    const int fd = ::open(name_, O_RDONLY);
    int flags = 0;
    // The present flags are read first so that the others are kept when the new one is added. If
    // the open failed or the file system does not support flags, this call fails and immutable_
    // stays false.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      // Remembered only if setting it worked, so the destructor takes back nothing that was not
      // done here.
      immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
  }
  // The attribute must go before the mode is restored, because Linux refuses chmod on an immutable
  // file. It would also keep the file from being deleted with its directory.
  ~WriteProtected() {
    if (immutable_) {
      const int fd = ::open(name_, O_RDONLY);
      int flags = 0;
      ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      ::close(fd);
    }
    ::chmod(name_, 0644);
  }
  // Tries a real open instead of looking at the mode bits, so the answer also holds for root.
  // Opening with O_RDWR leaves the content as it is.
  bool writable() const {
    const int fd = ::open(name_, O_RDWR);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  }

 private:
  // Only the pointer is kept, so the name must outlive this object.
  const char* name_;
  bool immutable_ = false;
};

TEST(CoverSheet, AWriteProtectedPreparerFileStillGivesItsMessage) {
  CoverRun run;
  const std::string record = preparerRecord('*', {"Harmony Health Store"});
  test::writeFile(kPreparerFile, record);
  // Declared after run, so it is destroyed first and the file can be removed again when the
  // temporary directory goes.
  WriteProtected protect(kPreparerFile);
  // Where neither the mode nor the attribute takes effect the test would prove nothing, so it is
  // skipped rather than passed.
  if (protect.writable()) GTEST_SKIP() << "the file cannot be write-protected here";
  const std::vector<std::string> sheet = run.print(annLee());
  EXPECT_EQ(sheet.at(7), at(30, "HARMONY HEALTH STORE"));
  EXPECT_EQ(test::readFile(kPreparerFile), record);
}

TEST(CoverSheet, NamePlaceByStyle) {
  struct Case {
    const char* style;
    std::string name;
    std::vector<std::string> top;
  };
  const std::string long41(41, 'n');
  // Style 4 puts the name on the very first line, centred like a message line: 7 letters at column
  // 36, 5 at 38, none at 40. The other styles put it on the fourth line with a code before it, at
  // column 40 minus the full length: 7 letters give 33, while 41 would give -1 and start at column
  // 1.
  const Case cases[] = {
      {"4", "Ann Lee", {"\x1b@" + at(36, "ANN LEE"), ""}},
      {"4", "Ann L", {"\x1b@" + at(38, "ANN L"), ""}},
      {"4", "", {"\x1b@" + at(40, ""), ""}},
      {"9",
       "Ann Lee",
       {"", "", "",
        at(33,
           "\x0e"
           "ANN LEE"),
        ""}},
      {"5",
       long41,
       {"\x1b"
        "E",
        "", "", "\x0e" + std::string(41, 'N'), ""}},
  };
  for (const Case& c : cases) {
    CoverRun run;
    test::writeFile("TYPESTYL.DAT", std::string(c.style) + std::string(127, ' '));
    ChartRequest r = annLee();
    r.name = c.name;
    const std::vector<std::string> sheet = run.print(r);
    EXPECT_EQ(std::vector<std::string>(sheet.begin(), sheet.begin() + c.top.size()), c.top)
        << c.style << " " << c.name;
  }
}

TEST(CoverSheet, BirthFactsAndSpan) {
  struct Case {
    const char* what;
    Date birth;
    int32_t dayCount;
    int days;
    std::string occurred;
    std::string end;
  };
  // The last day is the start plus days - 1: 30 days from 9 June end on 8 July, and 207 end on 1
  // January. Years have two decimals and no leading zero: 4 / 365 is .01 and 1450 / 365 is 3.97,
  // but no days at all give a plain 0. The weekday is that of the birthdate.
  const Case cases[] = {
      {"four days old",
       {6, 5, 1995},
       4,
       30,
       "MONDAY WHICH OCCURRED 4 DAYS, OR .01 YEARS AGO.",
       "AND WILL END AT 8 JULY, 1995 "},
      {"starting on the birthdate",
       {6, 9, 1995},
       0,
       1,
       "FRIDAY WHICH OCCURRED 0 DAYS, OR 0 YEARS AGO.",
       "AND WILL END AT 9 JUNE, 1995 "},
      {"1450 days use 365",
       {6, 19, 1991},
       1450,
       207,
       "WEDNESDAY WHICH OCCURRED 1450 DAYS, OR 3.97 YEARS AGO.",
       "AND WILL END AT 1 JANUARY, 1996 "},
  };
  for (const Case& c : cases) {
    CoverRun run;
    ChartRequest r = annLee();
    r.birthdate = c.birth;
    r.dayCount = c.dayCount;
    r.days = c.days;
    const std::vector<std::string> sheet = run.print(r);
    EXPECT_EQ(sheet.at(13), at(14, c.occurred)) << c.what;
    EXPECT_EQ(sheet.at(16), at(25, "YOUR CHART WILL BE FOR " + std::to_string(c.days) + " DAYS."))
        << c.what;
    EXPECT_EQ(sheet.at(18), at(25, c.end)) << c.what;
  }
}

TEST(CoverSheet, LegendParagraphsKeepTheirWidths) {
  const CoverTexts& t = coverTexts();
  struct Paragraph {
    const char* first;
    int firstColumn, otherColumn;
    size_t lines, width;
  };
  const Paragraph paragraphs[] = {
      {"THE MEDIAN LINE (0) IS YOUR CRITICAL POINT AND IS", 17, 14, 4, 54},
      {"THE P- AND I- ARE USED TO DENOTE THAT THE MEDIAN POINT", 15, 12, 7, 57},
      {"THE PREPARER OF THIS CHART IS NOT RESPONSIBLE FOR THE", 15, 12, 6, 56},
  };
  for (const Paragraph& p : paragraphs) {
    size_t k = 0;
    // Blank legend lines have a null text, which must be ruled out before a std::string is made
    // from it.
    while (k < t.legend.size() && !(t.legend[k].text && std::string(t.legend[k].text) == p.first)) {
      ++k;
    }
    // Holds only if the whole paragraph lies inside the legend. If the first line was not found, k
    // equals the size and this fails before the legend is indexed.
    ASSERT_LT(k + p.lines, t.legend.size() + 1) << p.first;
    EXPECT_EQ(t.legend[k].column, p.firstColumn);
    for (size_t n = 1; n < p.lines; ++n) {
      const CoverLine& line = t.legend[k + n];
      ASSERT_NE(line.text, nullptr) << p.first << " line " << n + 1;
      EXPECT_EQ(line.column, p.otherColumn) << line.text;
      // The width is an upper limit for the lines after the first, not their exact length.
      EXPECT_LE(std::string(line.text).size(), p.width) << line.text;
    }
    // A paragraph must be followed by a blank line unless it ends the legend, so a line added to
    // it without raising its count is noticed.
    if (k + p.lines < t.legend.size()) {
      EXPECT_EQ(t.legend[k + p.lines].text, nullptr) << p.first;
    }
  }
  EXPECT_EQ(std::string(t.banner[1].text).size(), 31u);
  EXPECT_EQ(std::string(t.banner[2].text).size(), 26u);
}

}  // namespace
}  // namespace trv
