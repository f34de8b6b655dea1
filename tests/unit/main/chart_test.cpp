// The chart in trvl: the screen chart with its colours and pauses, F10 in
// the screen chart, the reprint after a printer failure, and the job the
// dialog prints against the composed one.
#include "main/chart.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compose/chart_job.h"
#include "pc/keys.h"
#include "tests/unit/chart_lines.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

using test::chartRequest;
using test::laidOut;
using test::split;

// The fields run month, day, year, so {6, 9, 1995} is 9 June 1995.
constexpr Date kJune9 = {6, 9, 1995};
constexpr Date kChristmas1960 = {12, 25, 1960};

// The state is built from the console, printer and backend inside h, so h has to be declared
// before it. The wait handler captures this, so a ChartRun must stay where it was built: a copy or
// a moved one would leave the handler filling the waits of the old object.
struct ChartRun {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  // Copies of the screen, one for each time the program waits for a key. They keep what was shown
  // before a later clear or scroll, which the live screen in h no longer holds.
  std::vector<Screen> waits;
  explicit ChartRun(int colours = 16) : h(colours) {
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
  }
};

// Twelve days from a first date that is also day count 0 of the cycles and the person's 15th
// birthday (1980 to 1995). The birthday line comes before its day on row 3 and the New Year line
// before 1 January on row 5, so 31 December is on row 4, 1 January on row 6 and 11 January on row
// 16.
TEST(ScreenChart, HeadingLinesAndColours) {
  struct Case {
    int colours;
    uint8_t date, mark, e, p, i, bar;
  };
  // The first case is a 16-colour screen and the second, with 0 colours, a monochrome one, where
  // the letters and dates fall back to 0x07 and the marks and the bar stay bright. The greeting
  // lines are 0x0F on both, so they are checked against a literal further down.
  for (const Case& c : {Case{16, 0x0E, 0x0F, 0x05, 0x0B, 0x0E, 0x0F},
                        Case{0, 0x07, 0x0F, 0x07, 0x07, 0x07, 0x0F}}) {
    ChartRun run(c.colours);
    // One key is enough, since twelve days and their two greeting lines fit on one screen and the
    // chart waits just once, at its end.
    run.h.backend.type("k");
    ChartRequest r = chartRequest({12, 31, 1995}, {12, 31, 1980}, 0, 12);
    r.output = ChartOutput::Screen;
    EXPECT_EQ(showChartOnScreen(run.state, r), MenuForm::Full);
    ASSERT_EQ(run.waits.size(), 1u);
    const Screen& s = run.waits[0];
    EXPECT_EQ(s.text(1), laidOut({{1, "BIORHYTHM FOR ANN LEE"}, {42, "Down < CRITICAL > Up"}}, 80));
    EXPECT_EQ(s.text(2), std::string(79, '-') + " ");
    EXPECT_EQ(s.at(1, 1).attr, c.date);
    EXPECT_EQ(s.text(3), laidOut({{41, "** HAPPY 15 BIRTHDAY **"}}, 80));
    EXPECT_EQ(s.at(3, 41).attr, 0x0F);
    // At day count 0 the three curves meet on the centre column 52, and the one letter visible
    // there is E. On the later rows checked here the curves have moved away and the bar shows in
    // that column.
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
    // This reads the live screen after the chart has returned, while the checks above read the
    // copy taken at the wait.
    EXPECT_EQ(run.h.row(1), std::string(80, ' ')) << "the whole screen is cleared at the end";
  }
}

TEST(ScreenChart, PausesEveryTwentyOneLines) {
  const std::string end = "----------------  End";
  struct Case {
    int days;
    // The row of the end line at each wait, in order. With 20 days the lines fill rows 3 to 22 and
    // the end line is on row 23 at the single wait. With 21 days the pause comes first, without an
    // end line, and the end line follows on row 24.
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
    // One key per expected wait. Together with the check that the script is empty, this catches a
    // missing pause as well as an extra one.
    run.h.backend.type(std::string(c.endRowAtWait.size(), ' '));
    ChartRequest r = chartRequest({3, 1, 1995}, kChristmas1960, 100, c.days);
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
  ChartRequest r = chartRequest({3, 1, 1995}, kChristmas1960, 100, 100);
  EXPECT_THROW(showChartOnScreen(run.state, r), F10Escape);
  EXPECT_EQ(run.waits.size(), 2u);
  run.h.console.setColour(7, 0);
  // The clear works on the current text area. Had the chart left its smaller area in force, the
  // heading would still stand on row 1 and the cursor would not come home to row 1.
  run.h.console.clearScreen();
  EXPECT_EQ(run.h.row(1), std::string(80, ' ')) << "the text area is the whole screen again";
  EXPECT_EQ(run.h.console.cursorRow(), 1);
}

TEST(PrintedChart, AFailureOnPageThreeReprintsFromTheCoverSheet) {
  ChartRequest r = chartRequest(kJune9, kChristmas1960, 100, 150);
  r.coverSheet = true;

  // The undisturbed run supplies the reference bytes and the offset of page 3. The check that
  // there is no page 4 makes page 3 the last one, so the failure is placed near the end of the
  // job.
  ChartRun clean;
  clean.h.backend.type(" ");
  EXPECT_EQ(printChart(clean.state, r), MenuForm::PartialA);
  const std::string job = clean.h.device.bytes;
  const size_t page3 = job.find("PAGE # 3 ");
  ASSERT_NE(page3, std::string::npos);
  ASSERT_EQ(job.find("PAGE # 4 "), std::string::npos);

  ChartRun failing;
  failing.h.device.failAfterBytes = static_cast<long>(page3 + 500);
  // The first space starts the printing and the second answers the panel shown after the failure.
  failing.h.backend.type("  ");
  EXPECT_EQ(printChart(failing.state, r), MenuForm::PartialA);
  EXPECT_EQ(failing.h.device.failures, 1);
  EXPECT_EQ(failing.h.device.jobsAbandoned, 1);
  EXPECT_EQ(failing.h.device.jobsEnded, 1);
  EXPECT_EQ(failing.h.device.jobTitle, "TRIVELO chart for ANN LEE");
  ASSERT_EQ(failing.waits.size(), 2u);
  EXPECT_EQ(failing.waits[1].text(20, 20, 42), " PRINTER IS NOT RESPONDING - PLEASE CHECK ");
  const std::string& bytes = failing.h.device.bytes;
  // This must hold before the subtraction below, which is unsigned and would wrap round if fewer
  // bytes had arrived than one whole job.
  ASSERT_GT(bytes.size(), job.size());
  // What arrived is a broken first attempt followed by a whole job, so taking one job's length off
  // the end leaves the first attempt. It may be shorter than the failure limit, hence the upper
  // bound and not an exact size.
  const std::string prefix = bytes.substr(0, bytes.size() - job.size());
  EXPECT_LE(prefix.size(), page3 + 500);
  EXPECT_EQ(prefix, job.substr(0, prefix.size())) << "the first attempt sent the job's start";
  EXPECT_NE(prefix.find("PAGE # 3 "), std::string::npos);
  EXPECT_EQ(bytes.substr(prefix.size()), job) << "the reprint is the whole job";
}

TEST(PrintedChart, EscapeAtTheFailureAbandonsWithoutAFormFeed) {
  ChartRun run;
  run.h.device.failAfterBytes = 2000;
  // The space starts the job and Escape answers the failure panel. The limit of 2000 bytes has to
  // fall before the first page's own form feed, or the search below would find that one.
  run.h.backend.type(" \x1b");
  EXPECT_EQ(printChart(run.state, chartRequest(kJune9, kChristmas1960, 100, 150)),
            MenuForm::PartialA);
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
      // The setting's character and 127 blanks make a record of 128 bytes.
      test::writeFile("TYPESTYL.DAT", c.settings.style + std::string(127, ' '));
      test::writeFile("PRNTPORT.DAT", c.settings.port + std::string(127, ' '));
    }
    std::vector<std::string> message;
    if (c.preparer) {
      message = {"Harmony Health Store", "12 Main Street", "Springfield"};
      // The star is followed by four lines of 80 characters, 321 bytes in all. The fourth line is
      // blank and has no counterpart in the message given to the composed job.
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
    // The dates have no Enter after them, since the eighth digit completes them. A "y" for the
    // cover sheet goes straight to the spacing question, while "n" is followed by the output
    // question and needs the "p". The last space starts the printing.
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
    // The dialog works this number out from the two dates, so the request built by hand has to do
    // the same. In the last case both dates are today and it is 0.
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

// The job of trvl's chart with its cover sheet: the chart after the cover
// sheet's form feed starts from page 1, and the page counter says where it
// ended.
TEST(PrintedChart, TheJobContinuesIntoTheChartFromPageOne) {
  ChartRun run;
  ChartRequest r = chartRequest(kJune9, {7, 4, 1776}, 79962, 1);
  r.coverSheet = true;
  // A leftover value that the job must not carry on from: the chart has to start at page 1, and
  // its single day leaves the counter at 1.
  run.state.pageCounter = 5;
  printChartJob(run.state, r);
  const std::string& bytes = run.h.device.bytes;
  const size_t feed = bytes.find('\f');
  ASSERT_NE(feed, std::string::npos);
  // Nine bytes: the cover sheet's form feed, the two bytes of the printer reset and three line
  // ends. The page heading follows directly, at feed + 9.
  EXPECT_EQ(bytes.substr(feed, 9), "\f\x1b@\r\n\r\n\r\n");
  EXPECT_EQ(bytes.substr(feed + 9, 9), "PAGE # 1 ");
  EXPECT_EQ(bytes.back(), '\f');
  EXPECT_EQ(run.state.pageCounter, 1);
}

}  // namespace
}  // namespace trv
