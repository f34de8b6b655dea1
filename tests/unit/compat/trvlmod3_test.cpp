// The comparison program and its launcher, headless: the start guard, the
// dialog's stages for typed and picked persons, every Escape, F10 at every
// stage, the report on the screen and on paper (and against the composed
// report), a failing printer, and the hand-offs between trvl and trvlmod3.
#include "compat/trvlmod3.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compose/comparison_report.h"
#include "main/trvl.h"
#include "pc/keys.h"
#include "tests/unit/test_support.h"
#include "widgets/frame.h"

namespace trv {
namespace {

using test::readFile;
using test::writeFile;

// After a string literal the key has to be wrapped in a std::string, as the scripts below do: "\r"
// + kF10 would move the literal's pointer by one instead of adding a character.
constexpr char kF10 = '\x01';  // stands for F10 in a script

// Types the late keys one by one, each once the program has waited a while
// (or asleep until input) with nothing left to read: a key that is not
// waiting yet when the program first looks.
class LateKeysBackend : public HeadlessBackend {
 public:
  std::string late;

  // Only calls that are willing to wait count as idle time, so a program that merely checks for a
  // key with a zero timeout never brings a late key closer. The key is typed before the base class
  // polls, so it can be delivered by this same call.
  void pollInput(std::deque<InputEvent>& out, int timeoutMs) override {
    if (!late.empty() && scriptEmpty() && timeoutMs != 0) {
      // A wait without a limit counts as the full 100 ms and releases a key at once. Shorter waits
      // add up: with 40 ms each the total goes 40, 80, 120, and the third wait releases the key.
      idleMs_ += timeoutMs == kUntilInput ? 100 : timeoutMs;
      if (idleMs_ >= 100) {
        type(late.substr(0, 1));
        late.erase(0, 1);
        // Starting again from zero makes the next late key wait for its own 100 ms, so two late
        // keys are not typed together.
        idleMs_ = 0;
      }
    }
    HeadlessBackend::pollInput(out, timeoutMs);
  }

 private:
  int idleMs_ = 0;
};

// Calls back on each write, before it takes the bytes.
class WatchedPrinter : public test::RecordingPrinter {
 public:
  std::function<void()> onWrite;
  void write(std::string_view bytes) override {
    // The callback is optional, and calling an empty std::function would throw. It runs before the
    // bytes are recorded, which lets a test press a key in the middle of a job.
    if (onWrite) onWrite();
    RecordingPrinter::write(bytes);
  }
};

using test::namesRecord;

// trvlmod3 and trvl's launcher on a fresh console in a fresh directory,
// COMPAT.DAT holding the token and NAMES.DAT a good and a bad entry.
struct Rig {
  // The order of these members matters, since they are built from top to bottom: the directory
  // exists before any file is written, and the backend, console, device and printer exist before
  // the members that hold references to them.
  test::TempDir dir;
  LateKeysBackend backend;
  Console console{backend, backend};
  WatchedPrinter device;
  PrinterStream printer{device};
  TrvlState state{console, printer, backend};

  Rig() {
    backend.setColourCount(16);
    writeFile("COMPAT.DAT", "1");
    // The second entry is bad because 30 February does not exist. Picking number 2 is therefore
    // rejected, while number 1 gives a usable birthdate.
    writeFile("NAMES.DAT",
              namesRecord("ANN LEE", "06091970  ") + namesRecord("BAD DATE", "02301970  "));
  }

  // Each character is a key; kF10 is the F10 key.
  void keys(const std::string& script) {
    // Keys go in one at a time so that F10, which needs the extended call, keeps its place among
    // the ordinary characters.
    for (char c : script) {
      if (c == kF10) {
        backend.typeExtended(keys::kScanF10);
      } else {
        backend.type(std::string(1, c));
      }
    }
  }

  // "trvl" when trvlmod3 started it, "waiting" when the script ran out,
  // "ended" when trvlmod3 returned.
  std::string run() {
    // Each call starts the program from its first question but keeps the console, the files and
    // the recorded printer bytes. The previous run has blanked the token, so a test that runs
    // again must write COMPAT.DAT first and retype the whole script. After "waiting" the screen
    // still shows the stage that lacked a key.
    try {
      runTrvlmod3(console, printer, backend);
      return "ended";
    } catch (const ProgramStarted& started) {
      return started.name;
    } catch (const ScriptExhausted&) {
      return "waiting";
    }
  }

  std::string row(int r, int column = 1, int count = kColumns) const {
    return console.screen().text(r, column, count);
  }
  uint8_t attr(int r, int c) const { return console.screen().at(r, c).attr; }
};

// Every TEST_F gets a fresh Rig by inheriting it. The plain TEST cases below build one Rig for
// each table entry instead, so no screen or file carries over between entries.
class Trvlmod3Test : public ::testing::Test, protected Rig {};
using LauncherTest = Trvlmod3Test;

// Today is 06-09-1995. Bob is born that day (positions 50, 50, 50); Sue 17
// days later (31, 37, 47); ANN LEE, entry 1, on 06-09-1970 (50, 62, 29).
const std::string kBob = "Bob\r06091995";
// Like Bob's, this script ends with the eighth digit of the birthdate. The field finishes by
// itself, and an Enter here would be read by the next stage.
const std::string kSue = "Sue\r06261995";

TEST_F(Trvlmod3Test, RefusesWithoutTheTokenAndLeavesTheFileAlone) {
  struct Case {
    const char* name;
    bool exists;
    std::string content;
  };
  const Case cases[] = {{"missing", false, ""}, {"empty", true, ""}, {"blank", true, " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, so the file is removed first. Otherwise the missing case
    // would find the token written by the Rig.
    std::filesystem::remove("COMPAT.DAT");
    if (c.exists) writeFile("COMPAT.DAT", c.content);
    EXPECT_EQ(run(), "ended");
    EXPECT_EQ(row(1, 1, 34), "This is not the main program file!");
    EXPECT_EQ(row(2, 1, 33), "Type TR or TRVL to run Trivelo...");
    EXPECT_EQ(row(3), std::string(80, ' '));
    EXPECT_EQ(attr(1, 1), 0x07);
    // The refusal must neither create a missing file nor alter an existing one, so only a real
    // token is ever used up.
    EXPECT_EQ(std::filesystem::exists("COMPAT.DAT"), c.exists);
    if (c.exists) {
      EXPECT_EQ(readFile("COMPAT.DAT"), c.content);
    }
  }
}

TEST_F(Trvlmod3Test, TakesTheTokenAndDrawsOverTheScreenHandedOver) {
  ConsoleState handOff;
  // A lone Q in the corner, where the menu draws nothing, shows that the program draws over the
  // screen it was handed instead of clearing it.
  handOff.screen.at(1, 1) = cellFor('Q', 7, 0);
  console.restore(handOff);
  // An x is taken just like the 1 that the launcher writes. It is blanked on the way in, so a
  // second start without the launcher would be refused.
  writeFile("COMPAT.DAT", "x");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(readFile("COMPAT.DAT"), " ");
  EXPECT_EQ(row(1, 1, 1), "Q");
  EXPECT_EQ(row(4, 24, 21), " TRIVELO version 4.4 ");
  EXPECT_EQ(row(8, 26, 28), "C O M P A R I S O N  M E N U");
  EXPECT_EQ(attr(8, 26), 0x7F);
  EXPECT_EQ(row(12, 21, 37), "      What will be the date          ");
  EXPECT_EQ(row(14, 27, 19), "for the comparison?");
  EXPECT_EQ(row(14, 50, 4), "-  -");
  EXPECT_EQ(attr(12, 27), 0x1B);
}

TEST_F(Trvlmod3Test, TwoTypedPersonsOnTheScreen) {
  // The record is 4 + 124 = 128 bytes with a different first letter, so the check after the run
  // shows that only the first byte becomes S and the other 127 are kept.
  std::string forecast = "PHHL" + std::string(124, 'z');
  writeFile("FORECAST.DAT", forecast);
  // The first Enter accepts today's date, 's' sends the report to the screen and 'k' is the key
  // that leaves it for the main menu.
  keys("\r" + kBob + kSue + "sk");
  EXPECT_EQ(run(), "trvl");

  EXPECT_EQ(row(2, 28, 25), "COMPATIBILITY COMPARISON!");
  EXPECT_EQ(row(3, 10, 61), std::string(60, '-') + " ");
  EXPECT_EQ(row(4, 36, 10), "COMPARING:");
  EXPECT_EQ(row(5, 35, 11), " BOB & SUE ");
  EXPECT_EQ(row(6, 29, 25), " FOR DATE: 9 JUNE, 1995  ");
  EXPECT_EQ(row(9, 17, 45), "THE 23-DAY PHYSICAL CYCLE IS 47 % COMPATIBLE.");
  EXPECT_EQ(row(15, 14, 8), "THE OVER");
  EXPECT_EQ(row(23, 25, 31), "- Press Any Key For Main Menu -");
  EXPECT_EQ(attr(9, 17), 0x1E);
  // The rest of the report is under the "Please Wait" window, not blanked.
  EXPECT_EQ(row(11, 17, 7), "THE 28-");
  EXPECT_EQ(row(13, 35, 11), "Please Wait");

  EXPECT_EQ(readFile("FORECAST.DAT"), "S" + forecast.substr(1));
  EXPECT_EQ(readFile("COMPAT.DAT"), " ");
  EXPECT_EQ(device.bytes, "");
}

TEST_F(Trvlmod3Test, PickedAndTypedPersonsOnPaper) {
  // An x entered as the name opens the list of stored names instead of being taken as a name. Each
  // later run in this test repeats these keys and goes one stage further.
  keys("\rx\r");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(row(3),
            "                        NAME COMPARISON SELECT PROGRAM                          ");
  EXPECT_EQ(row(23, 1, 73),
            " Select a name by typing in the corresponding number and pressing <Enter>");

  writeFile("COMPAT.DAT", "1");
  keys("\rx\r1\rx\r");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(row(23, 1, 73),
            " Select second name... type in the corresponding number and press <Enter>");

  writeFile("COMPAT.DAT", "1");
  keys("\rx\r1\r" + kSue + "p");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(row(13, 27, 26), "Make sure printer is ready");
  // Choosing the printer sends nothing yet: the first byte waits for the key that answers the
  // prompt.
  EXPECT_EQ(device.bytes, "");

  writeFile("COMPAT.DAT", "1");
  keys("\rx\r1\r" + kSue + "pkk");
  EXPECT_EQ(run(), "trvl");
  const std::string sp(80, ' ');
  // Places text at a column counted from 1, so at(28, ...) begins with 27 blanks.
  auto at = [&](int column, const std::string& text) { return sp.substr(0, column - 1) + text; };
  const std::string dashes = at(10, std::string(60, '-'));
  // The whole job is spelled out, blank lines and the closing form feed included. The overall
  // figure agrees with the mean of the three above it: 47 + 36 + 57 = 140, and a third of that is
  // 46.7, printed as 47.
  const std::string expected =
      "\r\n\r\n\r\n" + at(28, "COMPATIBILITY COMPARISON!") + "\r\n\r\n" + dashes + "\r\n" +
      at(36, "COMPARING:") + "\r\n" + at(34, "ANN LEE & SUE") + "\r\n" +
      at(30, "FOR DATE: 9 JUNE, 1995 ") + "\r\n" + dashes + "\r\n\r\n" +
      at(17, "THE 23-DAY PHYSICAL CYCLE IS 47 % COMPATIBLE.") + "\r\n\r\n" +
      at(17, "THE 28-DAY EMOTIONAL CYCLE IS 36 % COMPATIBLE.") + "\r\n\r\n" +
      at(16, "THE 33-DAY INTELLECTUAL CYCLE IS 57 % COMPATIBLE.") + "\r\n\r\n" +
      at(14, "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS 47 %.") + "\r\n\f\r\n";
  EXPECT_EQ(device.bytes, expected);
  EXPECT_EQ(device.jobsEnded, 1);
  EXPECT_EQ(device.jobTitle, "TRIVELO compatibility");
  EXPECT_EQ(row(5, 34, 13), "ANN LEE & SUE");
}

// The report the dialog prints, key by key, is the report composed for the
// same persons and date built from their values.
TEST_F(Trvlmod3Test, ThePrintedReportIsTheComposedReport) {
  struct Person {
    std::string name;
    Date birth;
  };
  struct Case {
    Person first, second;
    // An all-zero date is no real date, so it can serve as the mark for pressing Enter.
    Date date;  // 0-0-0: Enter for today, 06-09-1995
  };
  const Case cases[] = {
      {{"Bob", {6, 9, 1995}}, {"Sue", {6, 26, 1995}}, {}},
      {{"Amy", {7, 4, 1976}}, {"Amy Twin", {7, 4, 1976}}, {12, 31, 1999}},
      {{"Leap Day", {2, 29, 1996}}, {"New Year", {1, 1, 2000}}, {2, 29, 2000}},
      {{"Christopher Columbus", {10, 12, 1951}},
       {"Alexandrina Victoria", {5, 24, 1919}},
       {10, 13, 1995}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.name);
    writeFile("COMPAT.DAT", "1");
    // The recorder adds each job to the last, and this test uses one Rig for all cases, so the
    // bytes must be cleared before the next comparison.
    device.bytes.clear();
    keys((c.date == Date{} ? "\r" : test::typedDate(c.date)) + c.first.name + "\r" +
         test::typedDate(c.first.birth) + c.second.name + "\r" + test::typedDate(c.second.birth) +
         "pkk");
    EXPECT_EQ(run(), "trvl");
    const Date date = c.date == Date{} ? Date{6, 9, 1995} : c.date;
    // The expected report is built straight from names, birthdates and date, without the dialog. A
    // wrong date, a swapped person or a lost key in the dialog therefore shows up as different
    // bytes.
    const ComparisonReport report{
        {c.first.name, comparisonPositions(c.first.birth, date).positions},
        {c.second.name, comparisonPositions(c.second.birth, date).positions},
        date};
    EXPECT_EQ(device.bytes, comparisonReportBytes(report));
  }
}

TEST(Trvlmod3, EveryEscapeGoesBackToTrvlWithTheMiddleBlanked) {
  struct Case {
    const char* name;
    std::string script;
  };
  const Case cases[] = {
      {"comparison date", "\x1b"},
      {"first name", "\r\x1b"},
      {"first birthdate", "\rBob\r06\x1b"},
      {"second birthdate", "\r" + kBob + "Sue\r0\x1b"},
      {"birthdate after a rejected pick", "\rx\r2\r\x1b"},
      {"output choice, after a key it ignores", "\r" + kBob + kSue + "q\r\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // With an empty file the program has no old record to change, so the check for S and three
    // blanks shows that it pads a short record.
    writeFile("FORECAST.DAT", "");
    rig.keys(c.script);
    EXPECT_EQ(rig.run(), "trvl");
    // Five rows of the blanked middle, columns 12 to 68. The two attribute checks below look at
    // both ends of row 19, as 12 + 57 - 1 = 68.
    for (int r = 17; r <= 21; ++r) EXPECT_EQ(rig.row(r, 12, 57), std::string(57, ' ')) << r;
    EXPECT_EQ(rig.attr(19, 12), 0x1E);
    EXPECT_EQ(rig.attr(19, 68), 0x1E);
    EXPECT_EQ(rig.row(13, 35, 11), "Please Wait");
    EXPECT_EQ(readFile("FORECAST.DAT").substr(0, 4), "S   ");
    EXPECT_EQ(rig.device.bytes, "");
  }
}

TEST(Trvlmod3, F10RestartsAtTheCurrentStage) {
  struct Case {
    const char* name;
    std::string script;
    int row, column;
    std::string text;
  };
  // Both prompts are padded to 38 characters. Comparing the blanks too catches the tail of a
  // longer prompt left on the screen.
  const std::string first = "  Who is first person for comparison? ";
  const std::string second = "  Who is second person to compare?    ";
  // Where the dialog restarts depends on what is complete. F10 at the date changes nothing, at the
  // first name it asks the date again, and at the second name it keeps the first person. An
  // unfinished birthdate drops that person's name as well.
  const Case cases[] = {
      {"before the first name it is only a key", std::string(1, kF10) + "\r", 12, 21, first},
      {"first name, after Enter: the date again", "\r" + std::string(1, kF10) + "\r", 12, 21,
       "      What will be the date          "},
      {"second name, after Enter", "\r" + kBob + kF10 + "\r", 12, 21, second},
      {"output choice", "\r" + kBob + kSue + kF10, 13, 31, "Print Comparison to"},
      // A person whose birthdate was not complete starts again at the name.
      {"first birthdate", "\rBob\r06" + std::string(1, kF10), 12, 21, first},
      {"second birthdate", "\r" + kBob + "Sue\r0" + kF10, 12, 21, second},
      {"first names list", "\rx\r" + std::string(1, kF10), 12, 21, first},
      {"second names list", "\r" + kBob + "x\r" + kF10, 12, 21, second},
      {"birthdate after a rejected pick", "\rx\r2\r" + std::string(1, kF10), 12, 21, first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.keys(c.script);
    EXPECT_EQ(rig.run(), "waiting");
    EXPECT_EQ(rig.row(c.row, c.column, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(rig.row(8, 26, 28), "C O M P A R I S O N  M E N U");
    // The main frame stands; the names list's header is gone.
    EXPECT_EQ(rig.row(4, 24, 21), " TRIVELO version 4.4 ");
    EXPECT_EQ(rig.row(3), std::string(80, ' '));
    // The second line of the date question must be there exactly when the date is asked, so this
    // checks both that it is drawn and that no other stage leaves it behind.
    const bool dateAsked = c.text.find("date") != std::string::npos;
    EXPECT_EQ(rig.row(14, 27, 19) == "for the comparison?", dateAsked);
  }
}

TEST_F(Trvlmod3Test, F10WhileANameIsTypedActsOnceEnterEndsTheLine) {
  // F10 falls between the letters of Sue. The name still comes out whole and the dialog stays in
  // the field, since the restart is held back until Enter.
  keys("\r" + kBob + "Su" + kF10 + "e");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(row(14, 31, 4), "Sue ");

  writeFile("COMPAT.DAT", "1");
  keys("\r" + kBob + "Su" + kF10 + "e\r");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(row(12, 21, 38), "  Who is second person to compare?    ");
  // The name that was being typed is dropped by the restart, so the field is empty and the third
  // run has to type Sue again.
  EXPECT_EQ(row(14, 31, 4), "    ");

  writeFile("COMPAT.DAT", "1");
  keys("\r" + kBob + "Su" + kF10 + "e\r" + kSue + "sk");
  EXPECT_EQ(run(), "trvl");
  EXPECT_EQ(row(5, 35, 11), " BOB & SUE ");
}

TEST_F(Trvlmod3Test, AfterF10InABirthdateTheDialogGoesOnWithTheDateGiven) {
  // No second Enter for the date follows F10, because the restart goes to the first name and keeps
  // the date already given. Ann then takes Bob's place.
  keys("\rBob\r06" + std::string(1, kF10) + "Ann\r06091995" + kSue + "sk");
  EXPECT_EQ(run(), "trvl");
  EXPECT_EQ(row(5, 35, 11), " ANN & SUE ");
  EXPECT_EQ(row(6, 30, 23), "FOR DATE: 9 JUNE, 1995 ");
  // The overall line ends beside the "Please Wait" window.
  EXPECT_EQ(row(15, 56, 10), "E IS 69 %.");
}

TEST_F(Trvlmod3Test, F10TypedRightAfterAPickRestartsOnAWholeMenu) {
  keys("\rx\r1");
  bool sent = false;
  backend.onWait([&](const Screen& shown) {
    // The digit at this spot shows that the pick has been typed but not yet entered. Sending Enter
    // and F10 together now means F10 is already waiting when the pick completes. The flag keeps
    // later waits from sending them again.
    if (!sent && shown.at(23, 75).ch == '1') {
      sent = true;
      backend.typeAhead("\r");
      backend.typeAheadExtended(keys::kScanF10);
    }
  });
  EXPECT_EQ(run(), "waiting");
  // Without this check the test could end as "waiting" without F10 ever having been pressed.
  EXPECT_TRUE(sent);
  EXPECT_EQ(row(12, 21, 38), "  Who is second person to compare?    ");
  EXPECT_EQ(row(4, 24, 21), " TRIVELO version 4.4 ");
  EXPECT_EQ(row(3), std::string(80, ' '));
  EXPECT_EQ(row(23, 1, 9), "         ");
}

TEST_F(Trvlmod3Test, ARejectedPickIsTypedAndTheDialogMovesOn) {
  // Entry 2 has the date 02-30-1970. The pick keeps its name, BAD DATE, but the birthdate has to
  // be typed.
  keys("\rx\r2\r");
  EXPECT_EQ(run(), "waiting");
  // The rejection's beep, then the birthdate over the list.
  EXPECT_EQ(backend.bells(), 1);
  EXPECT_EQ(row(3, 25, 30), "NAME COMPARISON SELECT PROGRAM");
  EXPECT_EQ(row(14, 29, 7), "to use?");
  EXPECT_EQ(row(14, 39, 4), "-  -");

  writeFile("COMPAT.DAT", "1");
  keys("\rx\r2\r07041776");
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(row(12, 21, 38), "  Who is second person to compare?    ");

  writeFile("COMPAT.DAT", "1");
  keys("\rx\r2\r07041776" + kSue + "sk");
  EXPECT_EQ(run(), "trvl");
  EXPECT_EQ(row(5, 34, 14), "BAD DATE & SUE");
}

TEST_F(Trvlmod3Test, F10OverTheReportBringsBackThePromptAndTheReport) {
  const std::string script = "\r" + kBob + kSue + "s" + kF10;
  keys(script);
  EXPECT_EQ(run(), "waiting");
  // The report is wiped from the menu area before the prompt returns. The printer prompt appears
  // although the report was going to the screen.
  EXPECT_EQ(row(5, 11, 60), std::string(60, ' '));
  EXPECT_EQ(row(8, 26, 28), "C O M P A R I S O N  M E N U");
  EXPECT_EQ(row(13, 27, 26), "Make sure printer is ready");
  EXPECT_EQ(row(15, 27, 27), "and PRESS ANY KEY to Print!");

  writeFile("COMPAT.DAT", "1");
  keys(script);
  // The first late key answers the prompt and the second leaves the report. Being late, neither is
  // in the queue while F10 is still being handled. The empty printer at the end shows that the
  // choice of the screen was kept.
  backend.late = "kk";
  EXPECT_EQ(run(), "trvl");
  EXPECT_EQ(row(5, 35, 11), " BOB & SUE ");
  EXPECT_EQ(device.bytes, "");
}

TEST_F(Trvlmod3Test, F10WhilePrintingAbandonsTheJobAndPrintsItAgain) {
  int writes = 0;
  device.onWrite = [&] {
    // The count goes on through the second job, so the test for exactly 5 presses F10 once and
    // lets the repeated job finish.
    if (++writes == 5) backend.typeAheadExtended(keys::kScanF10);
  };
  keys("\r" + kBob + kSue + "pk");
  backend.late = "kk";
  EXPECT_EQ(run(), "trvl");
  EXPECT_EQ(device.jobsAbandoned, 1);
  EXPECT_EQ(device.jobsEnded, 1);
  const std::string title = "COMPATIBILITY COMPARISON!";
  // What the abandoned job had already sent stays in the record. Finding the title twice shows
  // that the report was begun again from the top, not continued.
  const size_t firstTitle = device.bytes.find(title);
  ASSERT_NE(firstTitle, std::string::npos);
  EXPECT_NE(device.bytes.find(title, firstTitle + 1), std::string::npos);
  EXPECT_EQ(device.bytes.substr(device.bytes.size() - 3), "\f\r\n");
}

TEST_F(Trvlmod3Test, APrinterFailureGoesBackToTrvlWithoutAMessage) {
  device.failAfterBytes = 100;
  // There is no key after the one that starts printing. If the program stopped to report the
  // failure, the script would run out and the result would be "waiting".
  keys("\r" + kBob + kSue + "pk");
  EXPECT_EQ(run(), "trvl");
  EXPECT_EQ(device.failures, 1);
  EXPECT_EQ(device.jobsAbandoned, 1);
  EXPECT_EQ(device.jobsEnded, 0);
  // The report stays outside the blanked middle; no key was waited for.
  EXPECT_EQ(row(9, 17, 28), "THE 23-DAY PHYSICAL CYCLE IS");
  EXPECT_EQ(row(13, 12, 12), std::string(12, ' '));
  EXPECT_EQ(row(13, 35, 11), "Please Wait");
  EXPECT_EQ(readFile("FORECAST.DAT").substr(0, 1), "S");
}

TEST_F(Trvlmod3Test, WhenTrvlCannotBeStartedTheReasonIsShown) {
  backend.failProgramStarts("cannot start trvl: No such file or directory");
  // Escape makes the program try to start trvl, and 'k' answers the message about the failure.
  // With no program to go to, trvlmod3 simply returns.
  keys("\x1bk");
  EXPECT_EQ(run(), "ended");
  EXPECT_EQ(row(25, 1, 44), "cannot start trvl: No such file or directory");
}

TEST_F(LauncherTest, HandsOverToTrvlmod3WhichTakesTheToken) {
  writeFile("COMPAT.DAT", " ");
  try {
    launchComparison(state);
    // A successful start is an exception here, so returning normally from the launcher is the
    // failure.
    FAIL() << "trvlmod3 was not started";
  } catch (const ProgramStarted& started) {
    EXPECT_EQ(started.name, "trvlmod3");
    // The token must be in the file before the start, because trvlmod3 looks for it as soon as it
    // runs.
    EXPECT_EQ(readFile("COMPAT.DAT"), "1");
    EXPECT_EQ(row(13, 35, 11), "Please Wait");
    EXPECT_EQ(attr(13, 35), 0x87);
    EXPECT_EQ(attr(12, 30), 0x0E);
    // Restoring the handed-over state on the same console lets one Rig play both programs, and the
    // run below then takes the token the launcher left.
    console.restore(started.state);
  }
  EXPECT_EQ(run(), "waiting");
  EXPECT_EQ(readFile("COMPAT.DAT"), " ");
  EXPECT_EQ(row(12, 21, 37), "      What will be the date          ");
}

TEST_F(LauncherTest, F10DuringPleaseWaitLeavesNoTokenBehind) {
  writeFile("COMPAT.DAT", " ");
  // F10 has to be armed to throw F10Escape, and it is typed ahead so that it is found while the
  // window is up. A token left after this escape would let trvlmod3 be started without the
  // launcher.
  console.armF10();
  backend.typeAheadExtended(keys::kScanF10);
  EXPECT_THROW(launchComparison(state), F10Escape);
  EXPECT_EQ(readFile("COMPAT.DAT"), " ");
}

TEST_F(LauncherTest, WhenTrvlmod3CannotBeStartedTheTokenIsBlankedAgain) {
  writeFile("COMPAT.DAT", " ");
  backend.failProgramStarts("cannot start trvlmod3: No such file or directory");
  keys("k");
  // The launcher asks for a full redraw of the menu, since its message has been written across the
  // screen. The single key is used up by that message.
  EXPECT_EQ(launchComparison(state), MenuForm::Full);
  EXPECT_EQ(readFile("COMPAT.DAT"), " ");
  EXPECT_EQ(row(12, 12, 48), "cannot start trvlmod3: No such file or directory");
  EXPECT_TRUE(backend.scriptEmpty());
}

TEST_F(LauncherTest, F10AtAFailedStartBringsTheWholeFrameBack) {
  drawMainFrame(console);
  console.armF10();
  backend.failProgramStarts("cannot start trvlmod3: No such file or directory");
  keys(std::string(1, kF10));
  EXPECT_THROW(launchComparison(state), F10Escape);
  // The escape skips the launcher's own return value, so the caller redraws only part of the menu.
  // Even so, both side borders, the double line BA in columns 10 and 71, must be whole from row 5
  // to row 22.
  drawMainMenu(state, MenuForm::PartialB);  // where the menu loop takes the escape
  for (int r = 5; r <= 22; ++r) {
    EXPECT_EQ(row(r, 10, 1), "\xBA") << r;
    EXPECT_EQ(row(r, 71, 1), "\xBA") << r;
  }
  // The Rig began with a 1 in this file, so a blank shows that the token is cleared even when F10
  // cuts the failed start short.
  EXPECT_EQ(readFile("COMPAT.DAT"), " ");
}

}  // namespace
}  // namespace trv
