// What trvl chart, forecast and compat write as text is the job the
// interactive program prints for the same request, typed key by key into
// its dialogs: the same characters, with the printer's control codes left
// out and the glyphs in UTF-8. A table of requests for each: every
// spacing and print style, with and without a cover sheet and a preparer's
// message, year ends, a Friday the 13th, birthdays, a birthdate of 29
// February, today, long and accented names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "compat/trvlmod3.h"
#include "forecast/trvlmod2.h"
#include "main/trvl.h"
#include "records/printer_settings.h"
#include "tests/job_text.h"
#include "tests/unit/cli/cli_support.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::directoryFiles;
using test::HeadlessConsole;
using test::jobAsText;
using test::kToday;
using test::runTrvl;
using test::TempDir;
using test::typedDate;
using test::writeFile;

// The text trvl writes for the arguments, which must succeed and leave the
// directory as it was.
std::string commandText(const std::vector<std::string>& arguments) {
  // The listing is taken before the run, so files the test itself left in the directory, such as
  // settings or a dialog's data files, count as already there and only what the command adds or
  // changes is reported.
  const auto before = directoryFiles();
  const test::CommandRun run = runTrvl(arguments);
  // These are EXPECT checks, so a failed command still returns its output and the caller's
  // comparison shows what was written. Even a successful run must leave the error stream empty.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(directoryFiles(), before) << "the command wrote a file";
  return run.out;
}

// Writes the record as one mark byte and four lines of exactly 80 characters with no line ends, 1
// + 4 * 80 = 321 bytes. The empty fourth line becomes 80 blanks.
void writePreparerMessage() {
  std::string record = "*";
  for (std::string line : {"Harmony Health Store", "12 Main Street", "Springfield", ""}) {
    line.resize(80, ' ');
    record += line;
  }
  writeFile("DEALERID.DAT", record);
}

// Each case runs one request twice in the same directory: as keys through the dialogs into a
// recording printer, then as command arguments. Both runs therefore meet the same settings and
// preparer files, and the recorded bytes turned into text are the expected output.
TEST(CommandLineText, AChartIsThePrintedChart) {
  struct Case {
    const char* what;
    std::string typedName;               // as the dialog takes it: code page 437
    std::vector<std::string> arguments;  // the same request for trvl chart
    std::optional<Date> first;           // none: Enter for today
    Date birth;
    int days;
    bool cover;
    // Enter stands for single spacing and goes with arguments that have no --spacing; 'd' goes
    // with double and 'l' with lines.
    char spacingKey;
    PrinterSettings settings;  // a blank style: no settings files
    bool preparer;
  };
  // The requests also vary how dates are spelled (1776-07-04, 12-25-1960, 01011970, today) and
  // where options stand among the name and birthdate. The day counts are what reach the special
  // dates: 40 days from 12-20-1995 pass the birthday on 12-25 and run to 01-28-1996, and 1500 days
  // from 02-01-2003 take in 02-29-2004.
  const Case cases[] = {
      {"single, no settings files",
       "Ann Lee",
       {"chart", "Ann Lee", "1776-07-04", "--from", "1995-06-09", "--days", "60"},
       Date{6, 9, 1995},
       {7, 4, 1776},
       60,
       false,
       '\r',
       {' ', ' '},
       false},
      {"double over a year end and a birthday, cover sheet and preparer",
       "Ann Lee",
       {"chart", "Ann Lee", "12-25-1960", "--from", "12-20-1995", "--days", "40", "--spacing",
        "double", "--cover"},
       Date{12, 20, 1995},
       {12, 25, 1960},
       40,
       true,
       'd',
       {'5', '1'},
       true},
      {"lines over the year 2000",
       "Bob",
       {"chart", "Bob", "01011970", "--from", "12151999", "--days", "30", "--spacing", "lines"},
       Date{12, 15, 1999},
       {1, 1, 1970},
       30,
       false,
       'l',
       {'6', '2'},
       false},
      {"single sheet over a Friday the 13th, cover sheet with the banner",
       "Jo",
       {"chart", "--cover", "Jo", "1980-10-13", "--days", "100", "--from", "1995-10-01"},
       Date{10, 1, 1995},
       {10, 13, 1980},
       100,
       true,
       '\r',
       {'4', '8'},
       false},
      {"a birthdate of 29 February over four years, default style",
       "Leap",
       {"chart", "Leap", "1996-02-29", "--from", "2003-02-01", "--days", "1500", "--spacing",
        "double"},
       Date{2, 1, 2003},
       {2, 29, 1996},
       1500,
       false,
       'd',
       {'9', '1'},
       false},
      {"today, born today, a long name",
       std::string(41, 'n'),
       {"chart", std::string(41, 'n'), "today", "--days", "1", "--cover", "--spacing", "lines"},
       std::nullopt,
       kToday,
       1,
       true,
       'l',
       {'7', '3'},
       true},
      {"an accented name on its birthday of 29 February 2000",
       "Jos\x82 M\x81ller",
       {"chart", "José Müller", "1996-02-29", "--from", "2000-02-25", "--days", "10"},
       Date{2, 25, 2000},
       {2, 29, 1996},
       10,
       false,
       '\r',
       {' ', ' '},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.settings.style != ' ') {
      // One character and 127 blanks make a record of 128 bytes. The port is written only along
      // with a style, so a case with a blank style tests both files missing.
      writeFile("TYPESTYL.DAT", c.settings.style + std::string(127, ' '));
      writeFile("PRNTPORT.DAT", c.settings.port + std::string(127, ' '));
    }
    if (c.preparer) writePreparerMessage();
    HeadlessConsole h;
    TrvlState state{h.console, h.printer, h.backend};
    // The keys follow the order of the dialog's questions. The name and the number of days are
    // ended by Enter, while the dates are followed directly by the next answer. A missing first
    // date is a bare Enter, matching arguments without --from.
    h.backend.type((c.first ? typedDate(*c.first) : "\r") + c.typedName + "\r" +
                   typedDate(c.birth) + std::to_string(c.days) + "\r" + (c.cover ? "y" : "np") +
                   c.spacingKey + " ");
    drawMainMenu(state, MenuForm::Full);
    EXPECT_EQ(runRequestDialog(state), MenuForm::PartialA);
    // A key left over would mean that the dialogs took another path than the script assumes, so
    // the test stops here rather than compare the wrong job.
    ASSERT_TRUE(h.backend.scriptEmpty());
    ASSERT_EQ(h.device.jobsEnded, 1);

    EXPECT_EQ(commandText(c.arguments), jobAsText(h.device.bytes));
  }
}

// The printed forecast comes from two programs: trvl writes the first part and starts trvlmod2,
// which writes the rest. The test plays both, one after the other, and compares the command with
// the joined job.
TEST(CommandLineText, AForecastIsThePrintedForecast) {
  struct Case {
    std::string typedName;
    std::vector<std::string> arguments;
    Date date, birth;
  };
  // The dialog is always given the date in full, even where the command gets the word today, so
  // that case also checks that the word means kToday.
  const Case cases[] = {
      {"Jane Smith",
       {"forecast", "Jane Smith", "07-04-1776", "--date", "1995-06-09"},
       {6, 9, 1995},
       {7, 4, 1776}},
      {"bob",
       {"forecast", "bob", "02291996", "--date", "12-31-1999"},
       {12, 31, 1999},
       {2, 29, 1996}},
      {std::string(40, 'z'),
       {"forecast", std::string(40, 'z'), "1995-10-13", "--date", "today"},
       kToday,
       {10, 13, 1995}},
      {"M\x81ller",
       {"forecast", "--date", "2000-01-01", "Müller", "1995-06-26"},
       {1, 1, 2000},
       {6, 26, 1995}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typedName);
    TempDir dir;
    HeadlessConsole trvl;
    TrvlState state{trvl.console, trvl.printer, trvl.backend};
    state.dialogVariant = DialogVariant::Forecast;
    trvl.backend.type(typedDate(c.date) + c.typedName + "\r" + typedDate(c.birth) + "pk");
    drawMainMenu(state, MenuForm::Full);
    // Kept outside the try block because the screen and state carried by the exception are needed
    // later to start the second program.
    std::optional<ProgramStarted> started;
    try {
      runRequestDialog(state);
    } catch (const ProgramStarted& p) {
      started = p;
    }
    ASSERT_TRUE(started);
    HeadlessConsole trvlmod2;
    // The second program has its own console and printer, so it must be given the state trvl
    // handed over before it runs, as it would be after a real start.
    trvlmod2.console.restore(started->state);
    trvlmod2.backend.type(" ");
    EXPECT_THROW(runTrvlmod2(trvlmod2.console, trvlmod2.printer, trvlmod2.backend), ProgramStarted);
    ASSERT_EQ(trvlmod2.device.jobsEnded, 1);
    // The order matters: trvl's bytes come first on the paper. The two recorders are separate, so
    // neither holds the whole job alone.
    const std::string job = trvl.device.bytes + trvlmod2.device.bytes;

    EXPECT_EQ(commandText(c.arguments), jobAsText(job));
  }
}

TEST(CommandLineText, AComparisonIsThePrintedReport) {
  struct Person {
    // The same name in two encodings: code page 437 for the keys, UTF-8 for the arguments. They
    // differ only for René, whose last letter is the single byte 82 when typed.
    std::string typedName;
    std::string name;
    Date birth;
  };
  struct Case {
    Person first, second;
    std::optional<Date> date;  // none: Enter for today
  };
  const Case cases[] = {
      {{"Bob", "Bob", {6, 9, 1995}}, {"Sue", "Sue", {6, 26, 1995}}, std::nullopt},
      {{"Amy", "Amy", {7, 4, 1976}}, {"Amy Twin", "Amy Twin", {7, 4, 1976}}, Date{12, 31, 1999}},
      {{"Leap Day", "Leap Day", {2, 29, 1996}},
       {"New Year", "New Year", {1, 1, 2000}},
       Date{2, 29, 2000}},
      {{"Christopher Columbus", "Christopher Columbus", {10, 12, 1951}},
       {"Ren\x82", "René", {5, 24, 1919}},
       Date{10, 13, 1995}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.name);
    TempDir dir;
    // Without this token trvlmod3 shows its refusal and returns, and nothing is printed. Each case
    // has a new directory, so each needs its own.
    writeFile("COMPAT.DAT", "1");
    HeadlessConsole trvlmod3;
    // After the second birthdate, 'p' chooses the printer, the first 'k' answers the prompt to
    // make it ready and the second leaves the finished report.
    trvlmod3.backend.type((c.date ? typedDate(*c.date) : "\r") + c.first.typedName + "\r" +
                          typedDate(c.first.birth) + c.second.typedName + "\r" +
                          typedDate(c.second.birth) + "pkk");
    EXPECT_THROW(runTrvlmod3(trvlmod3.console, trvlmod3.printer, trvlmod3.backend), ProgramStarted);
    ASSERT_EQ(trvlmod3.device.jobsEnded, 1);

    std::vector<std::string> arguments = {"compat", c.first.name, dateText(c.first.birth),
                                          c.second.name, dateText(c.second.birth)};
    // The option is added only when a date was typed. Otherwise the dialog gets Enter and the
    // command gets no date, and both must settle on today.
    if (c.date) arguments.insert(arguments.end(), {"--date", dateText(*c.date)});
    EXPECT_EQ(commandText(arguments), jobAsText(trvlmod3.device.bytes));
  }
}

}  // namespace
}  // namespace trv
