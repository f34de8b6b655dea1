// The printed chart body as composed from the settings files of the
// directory: its day lines for telling days, the page layouts of every
// style and spacing, and the page headings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/chart.h"
#include "records/printer_settings.h"
#include "tests/unit/chart_lines.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::chartRequest;
using test::dayLine;
using test::laidOut;
using test::split;

// This is a Friday. PrintedBody passes it as today, so it also appears in the headings as DATE
// PREPARED, and several charts start on it as well.
constexpr Date kJune9 = {6, 9, 1995};
// Most charts here pass a day count that does not belong to this birthdate: 11, 14 and 16 are
// picked to reach a crossing. The letters follow the count, and the birthdate only decides where a
// birthday line goes. No chart using it includes 25 December, so none gets one.
constexpr Date kChristmas1960 = {12, 25, 1960};

// The code fills the first byte and blanks pad the file to 128 bytes. Call it after constructing
// PrintedBody and before print(), which reads the settings at that moment.
void writeStyle(const std::string& code) {
  test::writeFile("TYPESTYL.DAT", code + std::string(127, ' '));
}

// The chart body composed with the settings the files in a fresh
// directory give and 06-09-1995 as today.
struct PrintedBody {
  test::TempDir dir;
  test::RecordingPrinter device;
  // Bound to device, so it must stay declared after it: members are constructed in declaration
  // order.
  PrinterStream printer{device};
  PrintedChart chart;
  // The returned reference points into device, so it is valid only while this object lives.
  const std::string& print(const ChartRequest& r) {
    chart = composeChartBody(printer, r, readPrinterSettings(), kJune9);
    return device.bytes;
  }
  // The pages' lines without the form feeds.
  std::vector<std::vector<std::string>> pages(const ChartRequest& r) {
    std::vector<std::vector<std::string>> out;
    const std::vector<std::string> sheets = split(print(r), "\f");
    // The piece after the last form feed is no page; it is left out here and checked after the
    // loop.
    for (size_t k = 0; k + 1 < sheets.size(); ++k) {
      std::string sheet = sheets[k];
      if (k > 0) {
        // A page break is a form feed plus a line end, so each later sheet starts with that line
        // end. EXPECT is used because ASSERT returns without a value and so needs a void function.
        EXPECT_EQ(sheet.substr(0, 2), "\r\n") << "page break " << k;
        sheet = sheet.substr(2);
      }
      std::vector<std::string> lines = split(sheet, "\r\n");
      // The last line of a page is ended too, so splitting leaves one empty piece that must not
      // count as a line.
      EXPECT_EQ(lines.back(), "");
      lines.pop_back();
      out.push_back(lines);
    }
    // A chart whose last day fills its page ends with the page break.
    EXPECT_TRUE(sheets.back() == "" || sheets.back() == "\r\n")
        << "the chart ends with a form feed";
    return out;
  }
};

bool isDayLine(const std::string& line) {
  for (const char* day : {"SUN  ", "MON  ", "TUE  ", "WED  ", "THU  ", "FRI  ", "SAT  "}) {
    // rfind with position 0 tests for a prefix. Special-day lines start with blanks and therefore
    // never match.
    if (line.rfind(day, 0) == 0) return true;
  }
  return false;
}

int dayLines(const std::vector<std::string>& page) {
  int n = 0;
  for (const std::string& line : page) n += isDayLine(line);
  return n;
}

// The lines of a page after its three top blank lines and its heading.
std::vector<std::string> body(const std::vector<std::string>& page) {
  // Three blank lines plus heading, blank, scale line and blank make 7. This holds only for
  // layouts with top lines, not for style 4, and the page must have at least 7 lines.
  return {page.begin() + 7, page.end()};
}

TEST(ChartLines, TellingDaysOnPaper) {
  struct Case {
    const char* what;
    ChartRequest request;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"starting on the birthdate",
       chartRequest(kJune9, kJune9, 0, 2),
       {laidOut({{41, "** HAPPY 0 BIRTHDAY **"}}),
        dayLine({{1, "FRI  JUN  9  1995 E* P+ I+ "}, {52, "E"}}),
        dayLine({{1, "SAT  JUN 10  1995 "}, {52, "|"}, {56, "E"}})}},
      {"a physical descending crossing",
       chartRequest(kJune9, {5, 29, 1995}, 11, 1),
       {dayLine({{1, "FRI  JUN  9  1995 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}})}},
      {"an emotional crossing down",
       chartRequest(kJune9, kChristmas1960, 14, 1),
       {dayLine({{1, "FRI  JUN  9  1995 E* "}, {41, "P"}, {52, "E"}, {61, "I"}})}},
      {"an intellectual descending crossing",
       chartRequest(kJune9, kChristmas1960, 16, 2),
       {dayLine({{1, "FRI  JUN  9  1995 I- "}, {35, "P"}, {44, "E"}, {52, "|"}, {54, "I"}}),
        dayLine({{1, "SAT  JUN 10  1995 "}, {34, "P"}, {40, "E"}, {50, "I"}, {52, "|"}})}},
      {"over New Year",
       chartRequest({12, 31, 1995}, kChristmas1960, 11, 2),
       {dayLine({{1, "SUN  DEC 31  1995 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}}),
        laidOut({{40, "**** HAPPY NEW YEAR ****"}}),
        dayLine({{1, "MON  JAN  1  1996 "}, {50, "P"}, {52, "|"}, {60, "E"}, {68, "I"}})}},
      {"a Friday the 13th",
       chartRequest({10, 13, 1995}, kChristmas1960, 0, 1),
       {laidOut({{34, "** BEWARE??? FRIDAY THE THIRTEENTH **"}}),
        dayLine({{1, "FRI  OCT 13  1995 E* P+ I+ "}, {52, "E"}})}},
  };
  for (const Case& c : cases) {
    PrintedBody run;
    const auto pages = run.pages(c.request);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(body(pages[0]), c.lines) << c.what;
  }
}

TEST(ChartLines, LeapDayBirthdayOnlyInLeapYears) {
  PrintedBody run;
  // 369 days run to 1 March 2004, so the chart passes the end of February in 2003, where no
  // birthday may appear, and 29 February 2004, where the age is 8.
  const auto pages = run.pages(chartRequest({2, 27, 2003}, {2, 29, 1996}, 2555, 369));
  std::vector<std::string> birthdays;
  std::string after;
  for (const auto& page : pages) {
    for (size_t k = 0; k < page.size(); ++k) {
      if (page[k].find("BIRTHDAY") == std::string::npos) continue;
      birthdays.push_back(page[k]);
      // The day line must follow its birthday line on the same page; at() throws if it does not.
      // 18 characters cover the weekday and date.
      after = page.at(k + 1).substr(0, 18);
    }
  }
  EXPECT_EQ(birthdays, std::vector<std::string>{laidOut({{41, "** HAPPY 8 BIRTHDAY **"}})});
  EXPECT_EQ(after, "SUN  FEB 29  2004 ");
}

TEST(ChartPages, AOneDayChartIsHeadingLineAndFormFeed) {
  PrintedBody run;
  const std::string expected =
      "\x1b@\r\n\r\n\r\n" +
      laidOut({{1, "PAGE # 1 "}, {10, "- FOR ANN LEE"}, {52, "DATE PREPARED: 06-09-1995"}}) +
      "\r\n\r\n" + laidOut({{6, "DATE"}, {32, "(-)"}, {51, "(0)"}, {70, "(+)"}}) + "\r\n\r\n" +
      dayLine({{1, "FRI  JUN  9  1995 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}}) +
      "\r\n\f";
  EXPECT_EQ(run.print(chartRequest(kJune9, kChristmas1960, 11, 1)), expected);
  EXPECT_EQ(run.chart.pages, 1);
}

TEST(ChartPages, DaysPerPageForEveryStyleAndSpacing) {
  // 1 March 1995 on: no special day for months.
  constexpr Date kMarch1 = {3, 1, 1995};
  struct Case {
    const char* style;  // nullptr: no settings file
    Spacing spacing;
    Date first;
    int days;
    std::vector<int> perPage;
  };
  // With the 7 heading lines counted, a page is full once the count reaches 62: 55 single lines
  // give 62, 28 double ones 63. Style 4 also stops at exactly 57, after 50 single or 25 double
  // lines. With one special line the double count runs 8, 10, up to 56 and 58, misses 57 and goes
  // on to 62, which is 27 days. In the last case 54 days and the special line make 62.
  const Case cases[] = {
      {nullptr, Spacing::Single, kMarch1, 56, {55, 1}},
      {"9", Spacing::Single, kMarch1, 111, {55, 55, 1}},
      {nullptr, Spacing::Double, kMarch1, 29, {28, 1}},
      {"5", Spacing::DoubleWithLines, kMarch1, 57, {28, 28, 1}},
      {"4", Spacing::Single, kMarch1, 51, {50, 1}},
      {"4", Spacing::Double, kMarch1, 26, {25, 1}},
      // The Friday the 13th line makes the count even: 56 passes to 58.
      {"4", Spacing::Double, {10, 13, 1995}, 28, {27, 1}},
      {"4", Spacing::Double, {10, 13, 1995}, 27, {27}},
      // The last day's special line fills the page: the day line still gets
      // a page with its heading.
      {nullptr, Spacing::Single, {8, 20, 1995}, 55, {54, 1}},
  };
  for (const Case& c : cases) {
    PrintedBody run;
    if (c.style) writeStyle(c.style);
    const auto pages = run.pages(chartRequest(c.first, kChristmas1960, 100, c.days, c.spacing));
    std::vector<int> perPage;
    for (const auto& page : pages) perPage.push_back(dayLines(page));
    const std::string label = std::string(c.style ? c.style : "none") + " " +
                              std::to_string(static_cast<int>(c.spacing)) + " " +
                              std::to_string(c.days);
    EXPECT_EQ(perPage, c.perPage) << label;
    for (size_t k = 0; k < pages.size(); ++k) {
      const auto& page = pages[k];
      const bool single = c.style && std::string(c.style) == "4";
      // Style 4 has no top lines, so its style code shares the line with the heading and PAGE is
      // found at position 2 rather than 0.
      const size_t top = single ? 0 : 3;
      ASSERT_GT(page.size(), top + 3) << label;
      EXPECT_EQ(page[top].find("PAGE # " + std::to_string(k + 1) + " "), single ? 2u : 0u)
          << label << " page " << k + 1;
      if (c.spacing == Spacing::DoubleWithLines) {
        EXPECT_EQ(page.back(), std::string(78, '-')) << label;
      } else if (c.spacing == Spacing::Double) {
        EXPECT_EQ(page.back(), "") << label;
      }
    }
  }
}

TEST(ChartPages, StyleCodesStartEveryPage) {
  PrintedBody run;
  writeStyle("6");
  const std::string& bytes =
      run.print(chartRequest({3, 1, 1995}, kChristmas1960, 100, 56, Spacing::Single));
  const std::vector<std::string> sheets = split(bytes, "\f");
  // 56 single-spaced days take two pages, and the third piece is what follows the final form feed.
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].substr(0, 5), "\x1b!\x04\r\n");
  EXPECT_EQ(sheets[1].substr(0, 7), "\r\n\x1b!\x04\r\n");
}

TEST(ChartPages, PageTenAndLongNamesContinueOnTheNextLine) {
  PrintedBody run;
  writeStyle("4");
  const auto pages =
      run.pages(chartRequest({1, 14, 1995}, kChristmas1960, 100, 251, Spacing::Double));
  // 25 double-spaced days fit on a sheet, so 251 days fill ten and leave one for the eleventh.
  ASSERT_EQ(pages.size(), 11u);
  // "PAGE # 10 " is ten characters long and so runs past column 10, where the name part belongs;
  // that part moves to the next line. "PAGE # 1 " ends at column 9 and leaves room.
  EXPECT_EQ(pages[9][0], "\x1b@PAGE # 10 ");
  EXPECT_EQ(pages[9][1], laidOut({{10, "- FOR ANN LEE"}, {52, "DATE PREPARED: 06-09-1995"}}));
  EXPECT_EQ(dayLines(pages[9]), 25) << "the heading still counts as 7 lines";

  struct Case {
    std::string name;
    std::vector<std::string> heading;
  };
  const std::string n36(36, 'N');
  const std::string n37(37, 'N');
  // The name starts at column 16, so 36 letters end at 51 and the date still fits at 52. With 37
  // letters column 52 is taken and the date moves down a line.
  const Case cases[] = {
      {n36, {"\x1b@PAGE # 1 - FOR " + n36 + "DATE PREPARED: 06-09-1995"}},
      {n37, {"\x1b@PAGE # 1 - FOR " + n37, laidOut({{52, "DATE PREPARED: 06-09-1995"}})}},
  };
  for (const Case& c : cases) {
    PrintedBody named;
    writeStyle("4");
    ChartRequest r = chartRequest(kJune9, kChristmas1960, 100, 1);
    r.name = c.name;
    const auto page = named.pages(r).at(0);
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + c.heading.size()), c.heading)
        << c.name.size();
  }
}

}  // namespace
}  // namespace trv
