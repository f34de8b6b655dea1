// The chart composers without a console: the walk against an independent
// calendar, the day and special-day lines with their colour roles, the
// printed body from settings and today's date given as values, and the job
// with its cover sheet.
#include "compose/chart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/chart_job.h"
#include "compose/printing.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

// The day count is worked out from the two dates, so the cycle letters and the birthdays in these
// tests always agree.
ChartRequest request(const Date& first, const Date& birth, int days,
                     Spacing spacing = Spacing::Single) {
  ChartRequest r;
  r.name = "Ann Lee";
  r.firstDate = first;
  r.birthdate = birth;
  r.dayCount = daysBetween(birth, first);
  r.days = days;
  r.output = ChartOutput::Printer;
  r.spacing = spacing;
  return r;
}

using test::split;

// Columns count from 1. A column of 0 would turn into a huge size and make std::string throw.
std::string at(int column, const std::string& text) {
  return std::string(static_cast<size_t>(column - 1), ' ') + text;
}

// The role of the character at a 1-based column.
ChartRole roleAt(const ChartLine& line, int column) {
  const auto index = static_cast<size_t>(column - 1);
  // Each run reaches from the end of the one before up to its own end, which is exclusive, so the
  // first run ending beyond the index holds the character. This needs the runs in rising order.
  for (const ChartRun& run : line.runs) {
    if (index < run.end) return run.role;
  }
  ADD_FAILURE() << "column " << column << " is past the line";
  return ChartRole::Date;
}

TEST(ChartWalk, DaysFollowTheCalendar) {
  using namespace std::chrono;
  // From 27 February 2003 over two leap days, for a person born on 29
  // February 1996.
  const ChartRequest r = request({2, 27, 2003}, {2, 29, 1996}, 2000);
  // The expected dates come from the standard library's calendar, so an error in the project's own
  // date code cannot cancel itself out.
  sys_days expected = sys_days{year{2003} / February / 27};
  std::vector<std::string> birthdays;
  int count = 0;
  // next() must succeed before day() may be read, and it returns false after the last day. The
  // expected date moves on in step with it.
  for (ChartWalk walk(r); walk.next(); expected += days{1}) {
    const ChartDay& day = walk.day();
    const year_month_day ymd{expected};
    ++count;
    // The index counts from 1. ASSERT ends the test at the first wrong day, where EXPECT could
    // repeat the failure for up to 2000 days.
    ASSERT_EQ(day.index, count);
    ASSERT_EQ(day.date, (Date{static_cast<int>(static_cast<unsigned>(ymd.month())),
                              static_cast<int>(static_cast<unsigned>(ymd.day())),
                              static_cast<int>(ymd.year())}));
    // c_encoding counts from Sunday as 0, and ChartDay must use the same numbering.
    ASSERT_EQ(day.weekday, static_cast<int>(weekday{expected}.c_encoding()));
    ASSERT_EQ(day.daysLived, (expected - sys_days{year{1996} / February / 29}).count());
    ASSERT_EQ(day.last, count == r.days);
    for (SpecialDay special : day.specialDays()) {
      if (special == SpecialDay::Birthday) {
        birthdays.push_back(dateText(day.date) + " " + std::to_string(day.age));
      }
    }
  }
  EXPECT_EQ(count, 2000);
  EXPECT_EQ(birthdays, (std::vector<std::string>{"02-29-2004 8", "02-29-2008 12"}));
}

TEST(ChartWalk, SpecialDaysAndMarks) {
  struct Case {
    const char* what;
    Date first, birth;
    std::vector<SpecialDay> specials;
    int age;
    std::vector<CriticalMark> marks;
  };
  // When two special days fall together, New Year comes before the birthday. That case has lived
  // 13149 days, which leaves remainders 16, 17 and 15 in the 23-, 28- and 33-day cycles, so no
  // mark is due. On the birthdate all three cycles rise, with the emotional mark first.
  const Case cases[] = {
      {"on the birthdate",
       {6, 9, 1995},
       {6, 9, 1995},
       {SpecialDay::Birthday},
       0,
       {CriticalMark::EmotionalCrossing, CriticalMark::PhysicalUp, CriticalMark::IntellectualUp}},
      {"New Year on a birthday",
       {1, 1, 1996},
       {1, 1, 1960},
       {SpecialDay::NewYear, SpecialDay::Birthday},
       36,
       {}},
      {"a Friday the 13th, 11 days lived",
       {10, 13, 1995},
       {10, 2, 1995},
       {SpecialDay::FridayThe13th},
       0,
       {CriticalMark::PhysicalDown}},
      {"the 13th of a Saturday, 16 days lived",
       {1, 13, 1996},
       {12, 28, 1995},
       {},
       0,
       {CriticalMark::IntellectualDown}},
  };
  for (const Case& c : cases) {
    ChartWalk walk(request(c.first, c.birth, 1));
    ASSERT_TRUE(walk.next()) << c.what;
    const ChartDay& day = walk.day();
    // Both iterators must belong to the same sequence, so specialDays() may not hand out a fresh
    // container on each call.
    EXPECT_EQ(std::vector<SpecialDay>(day.specialDays().begin(), day.specialDays().end()),
              c.specials)
        << c.what;
    // The age is compared only where a birthday is expected; the 0 in the other cases is a filler.
    // The test looks at the last entry because a birthday comes last.
    if (!c.specials.empty() && c.specials.back() == SpecialDay::Birthday) {
      EXPECT_EQ(day.age, c.age) << c.what;
    }
    // Only the first count entries of marks are filled, so the comparison stops there.
    EXPECT_EQ(std::vector<CriticalMark>(day.marks.marks.begin(),
                                        day.marks.marks.begin() + day.marks.count),
              c.marks)
        << c.what;
    EXPECT_TRUE(day.last);
    EXPECT_FALSE(walk.next()) << c.what;
  }
}

TEST(ChartLines, DayLinesOnPaperAndOnTheScreen) {
  // 11 days lived: P 52, E 62, I 68 (P at column 54, E at 64, I at 70).
  ChartWalk eleven(request({6, 9, 1995}, {5, 29, 1995}, 1));
  ASSERT_TRUE(eleven.next());
  ChartLine line;
  composeDayLine(eleven.day(), ChartMedium::Screen, line);
  EXPECT_EQ(line.text,
            "FRI  JUN  9  1995 P- " + at(31, "|") + " P" + at(10, "E") + at(6, "I") + "    ");
  ASSERT_EQ(line.text.size(), 74u);
  struct Role {
    int column;
    ChartRole role;
  };
  // A role lasts until the next symbol starts, blanks included: the mark's role runs from 19 to
  // 51, the bar's covers 52 and 53, and the last letter's goes on to the end of the line.
  const Role roles[] = {
      {1, ChartRole::Date},          {18, ChartRole::Date},         {19, ChartRole::Mark},
      {51, ChartRole::Mark},         {52, ChartRole::Median},       {53, ChartRole::Median},
      {54, ChartRole::Physical},     {63, ChartRole::Physical},     {64, ChartRole::Emotional},
      {70, ChartRole::Intellectual}, {74, ChartRole::Intellectual},
  };
  for (const Role& r : roles) EXPECT_EQ(roleAt(line, r.column), r.role) << r.column;

  // On the birthdate all three letters fall on the median bar, E shown.
  ChartWalk zero(request({6, 9, 1995}, {6, 9, 1995}, 1));
  ASSERT_TRUE(zero.next());
  // The same line object is used again, so composeDayLine has to replace the old text and runs,
  // not add to them.
  composeDayLine(zero.day(), ChartMedium::Paper, line);
  EXPECT_EQ(line.text, "FRI  JUN  9  1995 E* P+ I+ " + at(25, "E") + std::string(22, ' '));
  composeDayLine(zero.day(), ChartMedium::Screen, line);
  // The screen shows "E " where paper has "E* ". The marks are one character shorter, so one more
  // blank keeps the letter at column 52.
  EXPECT_EQ(line.text, "FRI  JUN  9  1995 E P+ I+ " + at(26, "E") + std::string(22, ' '));
  EXPECT_EQ(roleAt(line, 52), ChartRole::Emotional);
}

TEST(ChartLines, LettersThatMeetShowTheFirstOfEPAndI) {
  struct Case {
    CycleValues values;
    std::vector<std::pair<int, char>> letters;  // every column from 30 that is not blank
  };
  // Values are in the order P, E, I, and a letter stands at its value plus 2: 40, 60, 45 give
  // columns 42, 62 and 47. Where letters meet, E wins over P and P over I. A value of 50 falls on
  // column 52 and replaces the bar.
  const Case cases[] = {
      {{40, 60, 45}, {{42, 'P'}, {47, 'I'}, {52, '|'}, {62, 'E'}}},
      {{40, 60, 40}, {{42, 'P'}, {52, '|'}, {62, 'E'}}},
      {{50, 30, 50}, {{32, 'E'}, {52, 'P'}}},
      {{60, 60, 60}, {{52, '|'}, {62, 'E'}}},
      {{68, 70, 71}, {{52, '|'}, {70, 'P'}, {72, 'E'}, {73, 'I'}}},
      {{32, 30, 29}, {{31, 'I'}, {32, 'E'}, {34, 'P'}, {52, '|'}}},
  };
  for (const Case& c : cases) {
    // The day is filled by hand instead of by a walk, so value combinations that no real day count
    // gives can be tried. It carries no marks.
    ChartDay day;
    day.date = {6, 9, 1995};
    day.weekday = 5;
    day.values = c.values;
    for (ChartMedium medium : {ChartMedium::Paper, ChartMedium::Screen}) {
      ChartLine line;
      composeDayLine(day, medium, line);
      ASSERT_EQ(line.text.size(), 74u);
      std::vector<std::pair<int, char>> letters;
      // Starting at column 30 leaves out the date; the smallest value used here, 29, gives column
      // 31.
      for (int column = 30; column <= 74; ++column) {
        const char shown = line.text[static_cast<size_t>(column - 1)];
        if (shown != ' ') letters.emplace_back(column, shown);
      }
      EXPECT_EQ(letters, c.letters) << c.letters.front().first;
      // The text is checked for both media, the roles only for the screen.
      if (medium == ChartMedium::Paper) continue;
      for (const auto& [column, letter] : c.letters) {
        const ChartRole role = letter == 'E'   ? ChartRole::Emotional
                               : letter == 'P' ? ChartRole::Physical
                               : letter == 'I' ? ChartRole::Intellectual
                                               : ChartRole::Median;
        EXPECT_EQ(roleAt(line, column), role) << column;
        // The blank after a letter is still in its run.
        if (line.text[static_cast<size_t>(column)] == ' ') {
          EXPECT_EQ(roleAt(line, column + 1), role) << column;
        }
      }
      // Without marks the date's role reaches up to the first symbol.
      EXPECT_EQ(roleAt(line, 29), ChartRole::Date);
    }
  }
}

TEST(ChartLines, SpecialDayLines) {
  struct Case {
    SpecialDay special;
    int age;
    ChartMedium medium;
    std::string text;
  };
  // The New Year line has two stars fewer on each side on the screen and starts two columns later,
  // so its words begin at column 45 in both media. Age matters only for the birthday line and may
  // be 0.
  const Case cases[] = {
      {SpecialDay::NewYear, 0, ChartMedium::Paper, at(40, "**** HAPPY NEW YEAR ****")},
      {SpecialDay::NewYear, 0, ChartMedium::Screen, at(42, "** HAPPY NEW YEAR **")},
      {SpecialDay::FridayThe13th, 0, ChartMedium::Screen,
       at(34, "** BEWARE??? FRIDAY THE THIRTEENTH **")},
      {SpecialDay::Birthday, 33, ChartMedium::Paper, at(41, "** HAPPY 33 BIRTHDAY **")},
      {SpecialDay::Birthday, 0, ChartMedium::Screen, at(41, "** HAPPY 0 BIRTHDAY **")},
  };
  ChartLine line;
  for (const Case& c : cases) {
    composeSpecialDayLine(c.special, c.age, c.medium, line);
    EXPECT_EQ(line.text, c.text);
    ASSERT_EQ(line.runs.size(), 1u) << c.text;
    EXPECT_EQ(line.runs[0].role, ChartRole::Special);
    // A single run covers the whole line, its leading blanks included.
    EXPECT_EQ(line.runs[0].end, line.text.size());
  }
}

TEST(ChartBody, PagesFromTheSettingsAndTheDateGiven) {
  // 1 March 1995 on: no special day for months.
  struct Case {
    PrinterSettings settings;
    Spacing spacing;
    int days;
    std::string pageStart;  // before "PAGE # 1 "
    std::vector<int> linesPerPage;
    bool singleSheet;
  };
  // A heading takes 7 lines, or 4 on a single sheet, and a day takes 1 line, or 2 in both double
  // spacings. So 51 days on single sheets give 4 + 50 and 4 + 1; 29 double-spaced days give 7 + 56
  // and 7 + 2; 27 double-spaced days fit on one page as 7 + 54.
  const Case cases[] = {
      // A single sheet has no top lines and ends its page at line 57 of
      // the count, which starts at 7 after the four heading lines.
      {{'4', '1'}, Spacing::Single, 51, "\x1b@", {54, 5}, true},
      {{'4', '1'}, Spacing::Double, 26, "\x1b@", {54, 6}, true},
      {{'5', '2'},
       Spacing::Single,
       56,
       "\x1b"
       "E\r\n\r\n\r\n",
       {62, 8},
       false},
      {{'9', '1'}, Spacing::DoubleWithLines, 29, "\r\n\r\n\r\n", {63, 9}, false},
      {{' ', ' '}, Spacing::Double, 27, "\x1b@\r\n\r\n\r\n", {61}, false},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    PrintedChart printed;
    const ChartRequest r = request({3, 1, 1995}, {12, 25, 1960}, c.days, c.spacing);
    const std::string bytes = printedBytes([&](PrinterStream& p) {
      printed = composeChartBody(p, r, c.settings, {12, 24, 2026});
    });
    const std::string label = std::string(1, c.settings.style) + " " + std::to_string(c.days);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file is read: " << label;
    EXPECT_EQ(printed.pages, static_cast<int>(c.linesPerPage.size())) << label;
    EXPECT_EQ(printed.singleSheet, c.singleSheet) << label;
    // The 9 is the length of "PAGE # 1 ", so the start of the page is compared together with the
    // heading right behind it.
    EXPECT_EQ(bytes.substr(0, c.pageStart.size() + 9), c.pageStart + "PAGE # 1 ") << label;
    EXPECT_NE(bytes.find("DATE PREPARED: 12-24-2026\r\n"), std::string::npos) << label;
    EXPECT_EQ(bytes.back(), '\f') << label;

    // Each page after the first starts with the line end of the page break.
    std::vector<int> linesPerPage;
    const std::vector<std::string> sheets = split(bytes, "\f");
    for (size_t k = 0; k + 1 < sheets.size(); ++k) {
      const std::string page = k == 0 ? sheets[k] : sheets[k].substr(2);
      // The page's last line end leaves an empty piece, hence one less than the number of pieces.
      linesPerPage.push_back(static_cast<int>(split(page, "\r\n").size()) - 1);
    }
    EXPECT_EQ(linesPerPage, c.linesPerPage) << label;
  }
}

TEST(ChartJob, TheCoverSheetComesFirstWithTheMessageGiven) {
  test::TempDir dir;
  ChartRequest r = request({6, 9, 1995}, {7, 4, 1776}, 2);
  r.coverSheet = true;
  const ChartPrintSetup setup{{'4', '1'}, {"Harmony Health Store", "12 Main Street"}, {6, 9, 1995}};
  const std::string job = chartJobBytes(r, setup);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  const std::vector<std::string> sheets = split(job, "\f");
  // The cover and the two-day body each end in a form feed, so the third piece is empty.
  ASSERT_EQ(sheets.size(), 3u);
  const std::vector<std::string> cover = split(sheets[0], "\r\n");
  ASSERT_GE(cover.size(), 13u);
  EXPECT_EQ(cover[0], "\x1b@" + at(36, "ANN LEE"));
  // Style 4 puts the name on the first line, so the message starts at index 4. Its two lines and
  // two empty ones lead to the birthdate at index 8.
  EXPECT_EQ(cover[4], at(30, "HARMONY HEALTH STORE"));
  EXPECT_EQ(cover[5], at(33, "12 MAIN STREET"));
  EXPECT_EQ(cover[8], at(17, "YOUR BIRTHDATE WAS 4 JULY, 1776 AND IT WAS A"));
  EXPECT_EQ(cover.back(), "") << "the last legend line ends before the form feed";
  EXPECT_EQ(sheets[1].substr(0, 11), "\x1b@PAGE # 1 ");

  r.coverSheet = false;
  ChartPrintSetup banner = setup;
  banner.preparerMessage.clear();
  // The body must be the same byte for byte with or without a cover. Clearing the message has no
  // effect until the cover is switched on again below, where the banner takes its place.
  EXPECT_EQ(chartJobBytes(r, banner), sheets[1] + "\f") << "without a cover sheet, the body alone";
  r.coverSheet = true;
  EXPECT_NE(chartJobBytes(r, banner).find(at(25, "TRIVELO (R) SOFTWARE") + "\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace trv
