// The chart body: its day lines for telling days, the page layouts of every
// style and spacing, the page headings, the screen chart with its colours
// and pauses, F10 in the screen chart, the reprint after a printer failure,
// and the job the dialog prints against the composed one.
#include "main/chart.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compose/chart_job.h"
#include "pc/keys.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

// Pieces of text at their 1-based columns with blanks between, blanks up to
// width at the end.
std::string laidOut(std::initializer_list<std::pair<int, std::string>> pieces, int width = 0) {
  std::string out;
  for (const auto& [column, text] : pieces) {
    out.resize(static_cast<size_t>(column - 1), ' ');
    out += text;
  }
  if (static_cast<int>(out.size()) < width) out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// A printed day line: the cycle part reaches column 74.
std::string dayLine(std::initializer_list<std::pair<int, std::string>> pieces) {
  return laidOut(pieces, 74);
}

using test::split;

ChartRequest request(Date first, Date birth, int32_t dayCount, int days,
                     Spacing spacing = Spacing::Single) {
  ChartRequest r;
  r.name = "Ann Lee";
  r.firstDate = first;
  r.birthdate = birth;
  r.dayCount = dayCount;
  r.days = days;
  r.spacing = spacing;
  r.output = ChartOutput::Printer;
  return r;
}

constexpr Date kJune9 = {6, 9, 1995};
constexpr Date kChristmas1960 = {12, 25, 1960};

void writeStyle(const std::string& code) {
  test::writeFile("TYPESTYL.DAT", code + std::string(127, ' '));
}

struct ChartRun {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  std::vector<Screen> waits;
  explicit ChartRun(int colours = 16) : h(colours) {
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
  }
  const std::string& print(const ChartRequest& r) {
    printChartBody(state, r);
    return h.device.bytes;
  }
  // The pages' lines without the form feeds.
  std::vector<std::vector<std::string>> pages(const ChartRequest& r) {
    std::vector<std::vector<std::string>> out;
    const std::vector<std::string> sheets = split(print(r), "\f");
    for (size_t k = 0; k + 1 < sheets.size(); ++k) {
      std::string sheet = sheets[k];
      if (k > 0) {
        EXPECT_EQ(sheet.substr(0, 2), "\r\n") << "page break " << k;
        sheet = sheet.substr(2);
      }
      std::vector<std::string> lines = split(sheet, "\r\n");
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
       request(kJune9, kJune9, 0, 2),
       {laidOut({{41, "** HAPPY 0 BIRTHDAY **"}}),
        dayLine({{1, "FRI  JUN  9  1995 E* P+ I+ "}, {52, "E"}}),
        dayLine({{1, "SAT  JUN 10  1995 "}, {52, "|"}, {56, "E"}})}},
      {"a physical descending crossing",
       request(kJune9, {5, 29, 1995}, 11, 1),
       {dayLine({{1, "FRI  JUN  9  1995 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}})}},
      {"an emotional crossing down",
       request(kJune9, kChristmas1960, 14, 1),
       {dayLine({{1, "FRI  JUN  9  1995 E* "}, {41, "P"}, {52, "E"}, {61, "I"}})}},
      {"an intellectual descending crossing",
       request(kJune9, kChristmas1960, 16, 2),
       {dayLine({{1, "FRI  JUN  9  1995 I- "}, {35, "P"}, {44, "E"}, {52, "|"}, {54, "I"}}),
        dayLine({{1, "SAT  JUN 10  1995 "}, {34, "P"}, {40, "E"}, {50, "I"}, {52, "|"}})}},
      {"over New Year",
       request({12, 31, 1995}, kChristmas1960, 11, 2),
       {dayLine({{1, "SUN  DEC 31  1995 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}}),
        laidOut({{40, "**** HAPPY NEW YEAR ****"}}),
        dayLine({{1, "MON  JAN  1  1996 "}, {50, "P"}, {52, "|"}, {60, "E"}, {68, "I"}})}},
      {"a Friday the 13th",
       request({10, 13, 1995}, kChristmas1960, 0, 1),
       {laidOut({{34, "** BEWARE??? FRIDAY THE THIRTEENTH **"}}),
        dayLine({{1, "FRI  OCT 13  1995 E* P+ I+ "}, {52, "E"}})}},
  };
  for (const Case& c : cases) {
    ChartRun run;
    const auto pages = run.pages(c.request);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(body(pages[0]), c.lines) << c.what;
  }
}

TEST(ChartLines, LeapDayBirthdayOnlyInLeapYears) {
  ChartRun run;
  const auto pages = run.pages(request({2, 27, 2003}, {2, 29, 1996}, 2555, 369));
  std::vector<std::string> birthdays;
  std::string after;
  for (const auto& page : pages) {
    for (size_t k = 0; k < page.size(); ++k) {
      if (page[k].find("BIRTHDAY") == std::string::npos) continue;
      birthdays.push_back(page[k]);
      after = page.at(k + 1).substr(0, 18);
    }
  }
  EXPECT_EQ(birthdays, std::vector<std::string>{laidOut({{41, "** HAPPY 8 BIRTHDAY **"}})});
  EXPECT_EQ(after, "SUN  FEB 29  2004 ");
}

TEST(ChartPages, AOneDayChartIsHeadingLineAndFormFeed) {
  ChartRun run;
  const std::string expected =
      "\x1b@\r\n\r\n\r\n" +
      laidOut({{1, "PAGE # 1 "}, {10, "- FOR ANN LEE"}, {52, "DATE PREPARED: 06-09-1995"}}) +
      "\r\n\r\n" + laidOut({{6, "DATE"}, {32, "(-)"}, {51, "(0)"}, {70, "(+)"}}) + "\r\n\r\n" +
      dayLine({{1, "FRI  JUN  9  1995 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}}) +
      "\r\n\f";
  EXPECT_EQ(run.print(request(kJune9, kChristmas1960, 11, 1)), expected);
  EXPECT_EQ(run.state.pageCounter, 1);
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
    ChartRun run;
    if (c.style) writeStyle(c.style);
    const auto pages = run.pages(request(c.first, kChristmas1960, 100, c.days, c.spacing));
    std::vector<int> perPage;
    for (const auto& page : pages) perPage.push_back(dayLines(page));
    const std::string label = std::string(c.style ? c.style : "none") + " " +
                              std::to_string(static_cast<int>(c.spacing)) + " " +
                              std::to_string(c.days);
    EXPECT_EQ(perPage, c.perPage) << label;
    for (size_t k = 0; k < pages.size(); ++k) {
      const auto& page = pages[k];
      const bool single = c.style && std::string(c.style) == "4";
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
  ChartRun run;
  writeStyle("6");
  const std::string& bytes =
      run.print(request({3, 1, 1995}, kChristmas1960, 100, 56, Spacing::Single));
  const std::vector<std::string> sheets = split(bytes, "\f");
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].substr(0, 5), "\x1b!\x04\r\n");
  EXPECT_EQ(sheets[1].substr(0, 7), "\r\n\x1b!\x04\r\n");
}

TEST(ChartPages, PageTenAndLongNamesContinueOnTheNextLine) {
  ChartRun run;
  writeStyle("4");
  const auto pages = run.pages(request({1, 14, 1995}, kChristmas1960, 100, 251, Spacing::Double));
  ASSERT_EQ(pages.size(), 11u);
  EXPECT_EQ(pages[9][0], "\x1b@PAGE # 10 ");
  EXPECT_EQ(pages[9][1], laidOut({{10, "- FOR ANN LEE"}, {52, "DATE PREPARED: 06-09-1995"}}));
  EXPECT_EQ(dayLines(pages[9]), 25) << "the heading still counts as 7 lines";

  struct Case {
    std::string name;
    std::vector<std::string> heading;
  };
  const std::string n36(36, 'N');
  const std::string n37(37, 'N');
  const Case cases[] = {
      {n36, {"\x1b@PAGE # 1 - FOR " + n36 + "DATE PREPARED: 06-09-1995"}},
      {n37, {"\x1b@PAGE # 1 - FOR " + n37, laidOut({{52, "DATE PREPARED: 06-09-1995"}})}},
  };
  for (const Case& c : cases) {
    ChartRun named;
    writeStyle("4");
    ChartRequest r = request(kJune9, kChristmas1960, 100, 1);
    r.name = c.name;
    const auto page = named.pages(r).at(0);
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + c.heading.size()), c.heading)
        << c.name.size();
  }
}

TEST(ScreenChart, HeadingLinesAndColours) {
  struct Case {
    int colours;
    uint8_t date, mark, e, p, i, bar;
  };
  for (const Case& c : {Case{16, 0x0E, 0x0F, 0x05, 0x0B, 0x0E, 0x0F},
                        Case{0, 0x07, 0x0F, 0x07, 0x07, 0x07, 0x0F}}) {
    ChartRun run(c.colours);
    run.h.backend.type("k");
    ChartRequest r = request({12, 31, 1995}, {12, 31, 1980}, 0, 12);
    r.output = ChartOutput::Screen;
    EXPECT_EQ(showChartOnScreen(run.state, r), MenuForm::Full);
    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    EXPECT_EQ(s.text(1), laidOut({{1, "BIORHYTHM FOR ANN LEE"}, {42, "Down < CRITICAL > Up"}}, 80));
    EXPECT_EQ(s.text(2), std::string(79, '-') + " ");
    EXPECT_EQ(s.at(1, 1).attr, c.date);
    EXPECT_EQ(s.text(3), laidOut({{41, "** HAPPY 15 BIRTHDAY **"}}, 80));
    EXPECT_EQ(s.at(3, 41).attr, 0x0F);
    EXPECT_EQ(s.text(4), laidOut({{1, "SUN  DEC 31  1995 E P+ I+ "}, {52, "E"}}, 80));
    EXPECT_EQ(s.at(4, 1).attr, c.date);
    EXPECT_EQ(s.at(4, 19).attr, c.mark);
    EXPECT_EQ(s.at(4, 52).attr, c.e);
    EXPECT_EQ(s.text(5), laidOut({{42, "** HAPPY NEW YEAR **"}}, 80));
    EXPECT_EQ(s.at(5, 42).attr, 0x0F);
    EXPECT_EQ(s.text(6), laidOut({{1, "MON  JAN  1  1996 "}, {52, "|"}, {56, "E"}}, 80));
    EXPECT_EQ(s.at(6, 52).attr, c.bar);
    // Day count 11: P at 54, E at 64, I at 70.
    EXPECT_EQ(
        s.text(16),
        laidOut({{1, "THU  JAN 11  1996 P- "}, {52, "|"}, {54, "P"}, {64, "E"}, {70, "I"}}, 80));
    EXPECT_EQ(s.at(16, 54).attr, c.p);
    EXPECT_EQ(s.at(16, 64).attr, c.e);
    EXPECT_EQ(s.at(16, 70).attr, c.i);
    EXPECT_EQ(s.text(17, 1, 78),
              "----------------  End - Press Any Key to return to Main Menu  ----------------");
    EXPECT_EQ(run.h.row(1), std::string(80, ' ')) << "the whole screen is cleared at the end";
  }
}

TEST(ScreenChart, PausesEveryTwentyOneLines) {
  const std::string end = "----------------  End";
  struct Case {
    int days;
    std::vector<int> endRowAtWait;  // 0: no end line yet at that wait
  };
  const Case cases[] = {
      {20, {23}},
      {21, {0, 24}},
      {41, {0, 0, 24}},
      {42, {0, 0, 24}},
  };
  for (const Case& c : cases) {
    ChartRun run;
    run.h.backend.type(std::string(c.endRowAtWait.size(), ' '));
    ChartRequest r = request({3, 1, 1995}, kChristmas1960, 100, c.days);
    EXPECT_EQ(showChartOnScreen(run.state, r), MenuForm::Full) << c.days;
    EXPECT_TRUE(run.h.backend.scriptEmpty()) << c.days;
    ASSERT_EQ(run.waits.size(), c.endRowAtWait.size()) << c.days;
    for (size_t w = 0; w < run.waits.size(); ++w) {
      const Screen& s = run.waits[w];
      int endRow = 0;
      for (int row = 3; row <= 24; ++row) {
        if (s.text(row, 1, static_cast<int>(end.size())) == end) endRow = row;
      }
      EXPECT_EQ(endRow, c.endRowAtWait[w]) << c.days << " wait " << w;
    }
    // The first pause shows 21 lines on rows 3-23; the next screenful starts
    // with the last line of the one before.
    if (c.days >= 21) {
      EXPECT_EQ(run.waits[0].text(3, 1, 18), "WED  MAR  1  1995 ");
      EXPECT_EQ(run.waits[0].text(23, 1, 18), "TUE  MAR 21  1995 ");
      EXPECT_EQ(run.waits[0].text(24), std::string(80, ' '));
    }
    if (c.days >= 41) {
      EXPECT_EQ(run.waits[1].text(3, 1, 18), "TUE  MAR 21  1995 ");
      EXPECT_EQ(run.waits[1].text(23, 1, 18), "MON  APR 10  1995 ");
    }
  }
}

TEST(ScreenChart, F10LeavesWithTheWholeScreenBack) {
  ChartRun run;
  run.h.console.armF10();
  run.h.backend.type(" ");
  run.h.backend.typeExtended(keys::kScanF10);
  ChartRequest r = request({3, 1, 1995}, kChristmas1960, 100, 100);
  EXPECT_THROW(showChartOnScreen(run.state, r), F10Escape);
  EXPECT_EQ(run.waits.size(), 2u);
  run.h.console.setColour(7, 0);
  run.h.console.clearScreen();
  EXPECT_EQ(run.h.row(1), std::string(80, ' ')) << "the text area is the whole screen again";
  EXPECT_EQ(run.h.console.cursorRow(), 1);
}

TEST(PrintedChart, AFailureOnPageThreeReprintsFromTheCoverSheet) {
  ChartRequest r = request(kJune9, kChristmas1960, 100, 150);
  r.coverSheet = true;

  ChartRun clean;
  clean.h.backend.type(" ");
  EXPECT_EQ(printChart(clean.state, r), MenuForm::PartialA);
  const std::string job = clean.h.device.bytes;
  const size_t page3 = job.find("PAGE # 3 ");
  ASSERT_NE(page3, std::string::npos);
  ASSERT_EQ(job.find("PAGE # 4 "), std::string::npos);

  ChartRun failing;
  failing.h.device.failAfterBytes = static_cast<long>(page3 + 500);
  failing.h.backend.type("  ");
  EXPECT_EQ(printChart(failing.state, r), MenuForm::PartialA);
  EXPECT_EQ(failing.h.device.failures, 1);
  EXPECT_EQ(failing.h.device.jobsAbandoned, 1);
  EXPECT_EQ(failing.h.device.jobsEnded, 1);
  EXPECT_EQ(failing.h.device.jobTitle, "TRIVELO chart for ANN LEE");
  ASSERT_EQ(failing.waits.size(), 2u);
  EXPECT_EQ(failing.waits[1].text(20, 20, 42), " PRINTER IS NOT RESPONDING - PLEASE CHECK ");
  const std::string& bytes = failing.h.device.bytes;
  ASSERT_GT(bytes.size(), job.size());
  const std::string prefix = bytes.substr(0, bytes.size() - job.size());
  EXPECT_LE(prefix.size(), page3 + 500);
  EXPECT_EQ(prefix, job.substr(0, prefix.size())) << "the first attempt sent the job's start";
  EXPECT_NE(prefix.find("PAGE # 3 "), std::string::npos);
  EXPECT_EQ(bytes.substr(prefix.size()), job) << "the reprint is the whole job";
}

TEST(PrintedChart, EscapeAtTheFailureAbandonsWithoutAFormFeed) {
  ChartRun run;
  run.h.device.failAfterBytes = 2000;
  run.h.backend.type(" \x1b");
  EXPECT_EQ(printChart(run.state, request(kJune9, kChristmas1960, 100, 150)), MenuForm::PartialA);
  EXPECT_EQ(run.h.device.jobsEnded, 0);
  EXPECT_EQ(run.h.device.bytes.find('\f'), std::string::npos);
}

// The job the dialog prints, key by key, with the settings files and the
// preparer's file in the directory, is the job composed for the same request
// built from its values, as a command line builds it.
TEST(PrintedChart, TheDialogsJobIsTheComposedJob) {
  struct Case {
    const char* what;
    std::string name;
    Date first, birth;  // a first date of 0-0-0: Enter for today
    int days;
    bool cover;
    Spacing spacing;
    PrinterSettings settings;  // a blank style: no settings files
    bool preparer;
  };
  const Date today = {6, 9, 1995};
  const Case cases[] = {
      {"single",
       "Ann Lee",
       {6, 9, 1995},
       {7, 4, 1776},
       60,
       false,
       Spacing::Single,
       {' ', ' '},
       false},
      {"double with a cover sheet and a preparer's message",
       "Ann Lee",
       {12, 20, 1995},
       {12, 25, 1960},
       40,
       true,
       Spacing::Double,
       {'5', '1'},
       true},
      {"lines over a year end",
       "Bob",
       {12, 15, 1999},
       {1, 1, 1970},
       30,
       false,
       Spacing::DoubleWithLines,
       {'6', '2'},
       false},
      {"a single sheet over a Friday the 13th",
       "Jo",
       {10, 1, 1995},
       {10, 13, 1980},
       100,
       true,
       Spacing::Single,
       {'4', '8'},
       false},
      {"a birthdate of 29 February over four years",
       "Leap",
       {2, 1, 2003},
       {2, 29, 1996},
       1500,
       false,
       Spacing::Double,
       {'9', '1'},
       false},
      {"today, the birthdate, with a long name",
       std::string(41, 'n'),
       {},
       {6, 9, 1995},
       1,
       true,
       Spacing::DoubleWithLines,
       {'7', '3'},
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    HeadlessConsole h;
    TrvlState state{h.console, h.printer, h.backend};
    if (c.settings.style != ' ') {
      test::writeFile("TYPESTYL.DAT", c.settings.style + std::string(127, ' '));
      test::writeFile("PRNTPORT.DAT", c.settings.port + std::string(127, ' '));
    }
    std::vector<std::string> message;
    if (c.preparer) {
      message = {"Harmony Health Store", "12 Main Street", "Springfield"};
      std::string record = "*";
      for (std::string line : {message[0], message[1], message[2], std::string()}) {
        line.resize(80, ' ');
        record += line;
      }
      test::writeFile("DEALERID.DAT", record);
    }
    const Date first = c.first == Date{} ? today : c.first;
    const char* spacingKey = c.spacing == Spacing::Double            ? "d"
                             : c.spacing == Spacing::DoubleWithLines ? "l"
                                                                     : "\r";
    h.backend.type((c.first == Date{} ? "\r" : test::typedDate(c.first)) + c.name + "\r" +
                   test::typedDate(c.birth) + std::to_string(c.days) + "\r" +
                   (c.cover ? "y" : "np") + spacingKey + " ");
    drawMainMenu(state, MenuForm::Full);
    EXPECT_EQ(runRequestDialog(state), MenuForm::PartialA) << c.what;
    EXPECT_TRUE(h.backend.scriptEmpty()) << c.what;

    ChartRequest r;
    r.name = c.name;
    r.firstDate = first;
    r.birthdate = c.birth;
    r.dayCount = daysBetween(c.birth, first);
    r.days = c.days;
    r.coverSheet = c.cover;
    r.output = ChartOutput::Printer;
    r.spacing = c.spacing;
    const std::string composed = chartJobBytes(r, {c.settings, message, today});
    EXPECT_EQ(h.device.bytes, composed) << c.what;
    EXPECT_EQ(h.device.jobsEnded, 1) << c.what;
  }
}

}  // namespace
}  // namespace trv
