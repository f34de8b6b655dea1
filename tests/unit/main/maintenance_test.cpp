// The database maintenance screen: its bottom line, add, edit and delete with
// the bytes of NAMES.DAT checked after each, the answers that change nothing,
// the questions asked again, a file that cannot be written, an entry that
// another run changes while the user types, and a file another run holds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "main/trvl.h"
#include "records/record_file.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::namesRecord;
using test::readFile;
using test::TempDir;
using test::writeFile;

// One whole record of NAMES.DAT, all spaces: what an empty or deleted entry looks like in the
// file, and what lies in the gap when an entry past the end is written.
const std::string kBlankRecord(128, ' ');

// Three entries, the second empty.
std::string threeEntries() {
  // The records lie end to end without separators, so entry n starts at byte (n - 1) * 128: MARY
  // JONES, entry 3, at byte 256.
  return namesRecord("JOHN SMITH", "06091995") + kBlankRecord +
         namesRecord("MARY JONES", "12251960");
}

// One run of the maintenance screen in a directory of its own. The order of the members matters:
// dir is made before a test touches a file, and state refers to the console, printer and backend
// inside h, so h must come before it.
struct MaintenanceRun {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  bool left = false;  // ended with Escape
  MenuForm form = MenuForm::Exit;
  explicit MaintenanceRun(int colours = 16) : h(colours) {}
  // Adds keys to whatever the backend already has queued and starts maintainNames afresh, so a
  // test may call this twice. When the script runs dry the exception is swallowed and left stays
  // false: the console then still shows the question or message that was waiting, and the tests
  // read it through h.
  void run(std::string_view keys) {
    h.backend.type(keys);
    try {
      form = maintainNames(state);
      left = true;
    } catch (const ScriptExhausted&) {
    }
  }
};

TEST(Maintenance, BottomLineAndEscape) {
  MaintenanceRun t;
  writeFile(kNamesFile, threeEntries());
  t.run("\x1b");
  ASSERT_TRUE(t.left);
  EXPECT_EQ(t.form, MenuForm::Full);
  EXPECT_EQ(t.h.console.foreground(), 7);
  EXPECT_EQ(t.h.console.background(), 0);
  const Screen& shown = t.h.backend.shown();
  EXPECT_EQ(shown.text(3, 24, 33), "NAME DATABASE MAINTENANCE PROGRAM");
  EXPECT_EQ(shown.text(5, 7, 21), "06-09-1995 JOHN SMITH");
  EXPECT_EQ(shown.text(23),
            "  (ESC)ape = Main Menu   (A)dd an Entry   (D)elete an Entry   (E)dit an Entry   ");
  // The letters that act as keys stand out in bright white on cyan (0x3F): ESC in columns 4 to 6,
  // A in 27, D in 44, E in 64. The parentheses beside them keep the black on cyan (0x30) of the
  // rest.
  for (int column : {4, 5, 6, 27, 44, 64}) EXPECT_EQ(shown.at(23, column).attr, 0x3F) << column;
  for (int column : {3, 7, 26, 28, 45, 65, 80}) {
    EXPECT_EQ(shown.at(23, column).attr, 0x30) << column;
  }
  // Looking at the list and leaving must not change the file.
  EXPECT_EQ(readFile(kNamesFile), threeEntries());
}

TEST(Maintenance, MonochromeBottomLine) {
  // Without colours the key letter E in column 4 differs from its parenthesis by the intensity bit
  // alone, 0x0F against 0x07. No NAMES.DAT is written here, and the screen must come up all the
  // same.
  MaintenanceRun t(0);
  t.run("");
  EXPECT_EQ(t.h.attr(23, 3), 0x07);
  EXPECT_EQ(t.h.attr(23, 4), 0x0F);
}

struct ChangeCase {
  // Command letter, entry number and Enter, then for add and edit the name and the date, each
  // ended by Enter. The loop adds the Escape that leaves.
  const char* keys;
  std::string expected;  // NAMES.DAT afterwards
  int row, column;       // where the change shows in the list
  // Spaces at the end matter: "NEW NAME  " is as long as JOHN SMITH, so letters left over from the
  // old name would fail the case.
  std::string shown;
};

TEST(Maintenance, ChangesRewriteWholeRecordsAndListAgain) {
  const std::string base = threeEntries();
  // The cases fix how typed text becomes a record. A name is cut to 23 characters and keeps its
  // leading spaces; a date is cut to 10 and loses the spaces around it. Number 2.6 rounds to entry
  // 3. Adding entry 6 to three records leaves blank records 4 and 5 between. In the left column
  // entry n stands on row 4 + n, so entry 6 is on row 10; entry 34 is on row 21 of the right
  // column. A list line is 34 wide: 10 for the date, a space, 23 for the name.
  const ChangeCase cases[] = {
      {"A2\rANNE LEE\r03151980\r",
       namesRecord("JOHN SMITH", "06091995") + namesRecord("ANNE LEE", "03151980") +
           namesRecord("MARY JONES", "12251960"),
       6, 7, "03-15-1980 ANNE LEE"},
      {"a1\rNEW NAME\r01011999\r",
       namesRecord("NEW NAME", "01011999") + kBlankRecord + namesRecord("MARY JONES", "12251960"),
       5, 7, "01-01-1999 NEW NAME  "},
      {"E2\rEDITED\r02021990\r",
       namesRecord("JOHN SMITH", "06091995") + namesRecord("EDITED", "02021990") +
           namesRecord("MARY JONES", "12251960"),
       6, 7, "02-02-1990 EDITED"},
      {"e3\r  spaced  name\r  07041976  \r",
       namesRecord("JOHN SMITH", "06091995") + kBlankRecord +
           namesRecord("  spaced  name", "07041976"),
       7, 7, "07-04-1976   spaced  name"},
      {"D1\r", kBlankRecord + kBlankRecord + namesRecord("MARY JONES", "12251960"), 5, 7,
       std::string(34, ' ')},
      {"d3\r", namesRecord("JOHN SMITH", "06091995") + kBlankRecord + kBlankRecord, 7, 7,
       std::string(34, ' ')},
      {"A2\rA NAME OF THIRTY CHARACTERS!\r0101199912345\r",
       namesRecord("JOHN SMITH", "06091995") +
           namesRecord("A NAME OF THIRTY CHARAC", "0101199912") +
           namesRecord("MARY JONES", "12251960"),
       6, 7, "01-01-1999 A NAME OF THIRTY CHARAC"},
      {"A2\rNO DATE\r\r",
       namesRecord("JOHN SMITH", "06091995") + namesRecord("NO DATE", "") +
           namesRecord("MARY JONES", "12251960"),
       6, 7, "           NO DATE"},
      {"A6\rSIX\r06061966\r", base + kBlankRecord + kBlankRecord + namesRecord("SIX", "06061966"),
       10, 7, "06-06-1966 SIX"},
      {"A34\rLAST\r12121912\r", base + std::string(30 * 128, ' ') + namesRecord("LAST", "12121912"),
       21, 46, "12-12-1912 LAST"},
      {"A2.6\rROUNDED\r01011990\r",
       namesRecord("JOHN SMITH", "06091995") + kBlankRecord + namesRecord("ROUNDED", "01011990"), 7,
       7, "01-01-1990 ROUNDED"},
  };
  for (const ChangeCase& c : cases) {
    MaintenanceRun t;
    writeFile(kNamesFile, base);
    // The Escape must find the command line waiting again. At a question it would merely cancel,
    // the script would run out and left would stay false.
    t.run(std::string(c.keys) + "\x1b");
    ASSERT_TRUE(t.left) << c.keys;
    EXPECT_EQ(readFile(kNamesFile), c.expected) << c.keys;
    const Screen& shown = t.h.backend.shown();
    EXPECT_EQ(shown.text(c.row, c.column, static_cast<int>(c.shown.size())), c.shown) << c.keys;
    EXPECT_EQ(shown.text(23, 1, 24), "  (ESC)ape = Main Menu  ") << c.keys;
  }
}

TEST(Maintenance, ClicksOnTheCommandsAndTheEntries) {
  MaintenanceRun t;
  writeFile(kNamesFile, threeEntries());
  // A first run without keys draws the screen, so that the columns to click can be read from row
  // 23; the end of the script stops it.
  t.run("");
  // find counts from 0 and the screen from 1, hence the + 1 below: "ESC" is found at index 3 and
  // clicked in column 4.
  const std::string bottom = t.h.row(23);
  // (D)elete, then entry 3 clicked in its row, by its name.
  t.h.backend.click(1, 23, static_cast<uint8_t>(bottom.find("elete") + 1));
  // Row 7 is entry 3, and column 25 lies in the name, which starts in column 18. The click answers
  // the question at once, without Enter.
  t.h.backend.click(1, 7, 25);
  // (E)dit entry 2, clicked on its number.
  t.h.backend.click(1, 23, static_cast<uint8_t>(bottom.find("dit an") + 1));
  t.h.backend.click(1, 6, 4);
  t.h.backend.type("ANN LEE\r07041976\r");
  // (ESC)ape.
  t.h.backend.click(1, 23, static_cast<uint8_t>(bottom.find("ESC") + 1));
  // This starts the screen again, which now takes the queued clicks and keys in order.
  t.run("");
  ASSERT_TRUE(t.left);
  // Entry 3 keeps its record, emptied: deleting the last entry does not shorten the file.
  EXPECT_EQ(readFile(kNamesFile), namesRecord("JOHN SMITH", "06091995") +
                                      namesRecord("ANN LEE", "07041976") + namesRecord("", ""));
}

TEST(Maintenance, AnswersThatChangeNothing) {
  // An empty answer, letters, and 0.4, which rounds to 0, count as zero, and zero gives the
  // command up. Escape does so at the number, the name and the birthdate; in the last of these a
  // new name has already been typed, so nothing may be written before both answers are in. The
  // final three are no commands: a bare number does not pick an entry.
  const char* keys[] = {
      "D0\r", "Dabc\r", "D\r",      "d\x1b",          "A\r", "A0\r", "Axyz\r",
      "E\r",  "E0.4\r", "A1\r\x1b", "E1\rNAME\r\x1b", "Q",   "x",    "1",
  };
  for (const char* k : keys) {
    MaintenanceRun t;
    writeFile(kNamesFile, threeEntries());
    t.h.backend.type(k);
    t.h.backend.typeExtended(59);
    t.run("\x1b");
    ASSERT_TRUE(t.left) << k;
    EXPECT_EQ(readFile(kNamesFile), threeEntries()) << k;
    EXPECT_EQ(t.h.backend.shown().text(5, 7, 21), "06-09-1995 JOHN SMITH") << k;
  }
}

TEST(Maintenance, NumbersOutsideTheEntriesAreAskedAgain) {
  struct Case {
    const char* keys;
    std::string row23;  // from column 1 while the question waits again
    int cursorColumn;
  };
  const std::string deleteLine =
      "  Which Entry do you want to Delete?                Enter ZERO to ABORT Delete! ";
  // Unlike zero, a number below 0 or above 34 does not give the command up: the question is put
  // again with the rejected answer wiped. After D35 the question mark is in column 36 and the
  // cursor is back in 38.
  const Case cases[] = {
      {"D35\r", deleteLine, 38},
      {"D-2\r", deleteLine, 38},
      {"A35\r", " Which Entry do you want to Add?    IMPORTANT: Use the lowest number blank line ",
       34},
      {"A-1\r", " Which Entry do you want to Add?    IMPORTANT: Use the lowest number blank line ",
       34},
      {"E100\r", " Which Entry do you want to Edit? " + std::string(46, ' '), 35},
  };
  for (const Case& c : cases) {
    MaintenanceRun t;
    writeFile(kNamesFile, threeEntries());
    t.run(c.keys);
    // No Escape was typed, so the run stops inside the repeated question.
    EXPECT_FALSE(t.left) << c.keys;
    EXPECT_EQ(t.h.row(23), c.row23) << c.keys;
    EXPECT_EQ(t.h.console.cursorColumn(), c.cursorColumn) << c.keys;
    EXPECT_EQ(t.h.attr(23, 2), 0x1E) << c.keys;
    EXPECT_EQ(readFile(kNamesFile), threeEntries()) << c.keys;
  }
}

TEST(Maintenance, NameAndBirthdatePrompts) {
  MaintenanceRun t;
  t.run("A1\r");
  // The prompt fills 18 columns and the answer starts in 19. The 62 spaces complete the row of 80,
  // so nothing of the question about the entry may remain.
  EXPECT_EQ(t.h.row(23), " INPUT FULL NAME? " + std::string(62, ' '));
  EXPECT_EQ(t.h.console.cursorColumn(), 19);
  MaintenanceRun u;
  // Four digits without Enter leave the date half typed. Prompt and digits take 17 columns and 4
  // spaces follow, which puts the hint in column 22.
  u.run("A1\rJANE\r0315");
  EXPECT_EQ(u.h.row(23), " BIRTHDATE? 0315 " + std::string(4, ' ') +
                             "Input Date as: MMDDYYYY (no spaces)" + std::string(24, ' '));
  EXPECT_EQ(u.h.attr(23, 22), 0x1E);
}

TEST(Maintenance, AFileThatCannotBeWrittenIsReportedAndKeptAsItWas) {
  MaintenanceRun t;
  // A directory under the file's name makes opening it for writing fail, whatever rights the user
  // has.
  std::filesystem::create_directory(kNamesFile);
  t.run("A1\rJANE\r03151980\r");
  EXPECT_FALSE(t.left);
  EXPECT_EQ(t.h.row(23, 1, 29), " NAMES.DAT cannot be written:");
  EXPECT_EQ(t.h.backend.bells(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(kNamesFile));
  MaintenanceRun u;
  std::filesystem::create_directory(kNamesFile);
  // The space answers the message of the failed delete, and the Escape then leaves from the
  // command line.
  u.run("D1\r \x1b");
  EXPECT_TRUE(u.left);
  EXPECT_EQ(u.h.backend.shown().text(23, 1, 24), "  (ESC)ape = Main Menu  ");
}

// Another run changes NAMES.DAT while the question of the change waits
// (the first time row 23 shows prompt): an entry it changed is not written
// over but shown as it is, with a notice; a change of another entry is no
// reason to keep the user's.
TEST(Maintenance, AnEntryAnotherRunChangedMeanwhileIsShownNotOverwritten) {
  struct Case {
    const char* keys;
    const char* prompt;
    std::function<void()> otherRun;
    std::string expected;  // NAMES.DAT afterwards
    bool notice;
    int row;  // where the list shows the entry at the end
    std::string shown;
  };
  const std::string john = namesRecord("JOHN SMITH", "06091995");
  const std::string mary = namesRecord("MARY JONES", "12251960");
  // The first five cases touch the very entry the user is changing. The name need not differ:
  // moving the date of JOHN SMITH by one day is enough to stop the delete. Entry 4 lies past the
  // end of the file when the user picks it, and still counts as changed once the other run has
  // written it. In the last case the other run writes entry 4 while the user edits entry 2, so the
  // file must hold both changes.
  const Case cases[] = {
      {"E2\rANNE LEE\r03151980\r", "BIRTHDATE?",
       [] {
         writePersonEntry(2, {"BOB DAY", "07041968"});
       },
       john + namesRecord("BOB DAY", "07041968") + mary, true, 6, "07-04-1968 BOB DAY   "},
      {"A2\rANNE LEE\r03151980\r", "INPUT FULL NAME?",
       [] {
         writePersonEntry(2, {"BOB DAY", "07041968"});
       },
       john + namesRecord("BOB DAY", "07041968") + mary, true, 6, "07-04-1968 BOB DAY   "},
      {"E3\rANNE LEE\r03151980\r", "BIRTHDATE?",
       [] {
         writePersonEntry(3, {"", ""});
       },
       john + kBlankRecord + kBlankRecord, true, 7, std::string(34, ' ')},
      {"D1\r", "Delete?",
       [] {
         writePersonEntry(1, {"JOHN SMITH", "06101995"});
       },
       namesRecord("JOHN SMITH", "06101995") + kBlankRecord + mary, true, 5,
       "06-10-1995 JOHN SMITH"},
      {"A4\rANNE LEE\r03151980\r", "BIRTHDATE?",
       [] {
         writePersonEntry(4, {"BOB DAY", "07041968"});
       },
       john + kBlankRecord + mary + namesRecord("BOB DAY", "07041968"), true, 8,
       "07-04-1968 BOB DAY   "},
      {"E2\rANNE LEE\r03151980\r", "BIRTHDATE?",
       [] {
         writePersonEntry(4, {"BOB DAY", "07041968"});
       },
       john + namesRecord("ANNE LEE", "03151980") + mary + namesRecord("BOB DAY", "07041968"),
       false, 6, "03-15-1980 ANNE LEE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MaintenanceRun t;
    writeFile(kNamesFile, threeEntries());
    // Lets the other run act once, even if the prompt is on row 23 at later waits too.
    bool changed = false;
    std::string notice;
    t.h.backend.onWait([&](const Screen& screen) {
      const std::string row = screen.text(23);
      if (!changed && row.find(c.prompt) != std::string::npos) {
        c.otherRun();
        changed = true;
      }
      // Kept here because the notice is gone from row 23 by the time the run ends.
      if (row.find("Another run") != std::string::npos) notice = row;
    });
    // The space dismisses the notice. Where none comes, it is an unknown key at the command line,
    // which changes nothing and, as the count of bells below shows, makes no sound.
    t.run(std::string(c.keys) + " \x1b");
    ASSERT_TRUE(t.left);
    EXPECT_TRUE(changed);
    EXPECT_EQ(readFile(kNamesFile), c.expected);
    EXPECT_EQ(notice, c.notice ? " Another run has just changed this entry: it is kept as shown.  "
                                 " Press any key. "
                               : "");
    EXPECT_EQ(t.h.backend.bells(), c.notice ? 1 : 0);
    const Screen& shown = t.h.backend.shown();
    EXPECT_EQ(shown.text(c.row, 7, static_cast<int>(c.shown.size())), c.shown);
  }
}

// A change waits a while for another run that holds NAMES.DAT, then says so
// and leaves the file as it was.
TEST(Maintenance, AFileAnotherRunHoldsIsReportedAndKeptAsItWas) {
  MaintenanceRun t;
  writeFile(kNamesFile, threeEntries());
  // Stands for the other run although it lives in the same process, so the lock has to keep out a
  // second opening of the file, not just a second process.
  RecordFile other(kNamesFile, kNamesRecordLength);
  // Nobody else has the file yet, so a wait of zero must be enough.
  ASSERT_TRUE(other.lock(RecordLock::Exclusive, std::chrono::milliseconds(0)));
  // No key follows the answer, so the run stops with the message still on row 23.
  t.run("D1\r");
  EXPECT_FALSE(t.left);
  EXPECT_EQ(t.h.row(23),
            " NAMES.DAT is in use by another run: the entry is unchanged.   Press any key.   ");
  EXPECT_EQ(t.h.attr(23, 2), 0x1E);
  EXPECT_EQ(readFile(kNamesFile), threeEntries());
}

}  // namespace
}  // namespace trv
