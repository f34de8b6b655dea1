// The printer setup menu: its screen, the marks for every content of the two
// settings files, choices stored at once with the other bytes kept, and a
// settings file that cannot be written or is no ordinary file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "main/trvl.h"
#include "pc/keys.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Runs the printer setup menu on a headless console with scripted keys and clicks, then compares
// screen cells and the bytes of the two settings files. A run ends in one of two ways: leaving the
// menu yields a MenuForm, while running out of script leaves the form unset and the last screen in
// place to be read. The settings files are named without a directory, so a test makes its
// SetupRun, which holds the TempDir, before it writes or reads one.
constexpr uint8_t kMark = 251;
constexpr const char* kPortFile = "PRNTPORT.DAT";
constexpr const char* kStyleFile = "TYPESTYL.DAT";

// Members are initialised in the order they are declared, and this order matters: the directory
// comes before the console, and state is built from parts of h. Destruction goes the other way, so
// dir is the last to go.
struct SetupRun {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  std::optional<MenuForm> form;  // set when the menu was left
  explicit SetupRun(int colours = 16) : h(colours) {}
  // May be called again on the same object. Keys go behind input the test has already queued, and
  // a run that exhausts its script leaves form as it was.
  void run(std::string_view keys) {
    h.backend.type(keys);
    try {
      form = runPrinterSetup(state);
    } catch (const ScriptExhausted&) {
    }
  }
  // The rows of column `column` that hold a mark, rows 10-22.
  std::vector<int> marks(int column) const {
    // The scan is wider than the choice rows 13-17, so a mark drawn just above or below them fails
    // the comparison too, as does an old mark that was not removed.
    std::vector<int> rows;
    for (int row = 10; row <= 22; ++row) {
      if (h.console.screen().at(row, column).ch == kMark) rows.push_back(row);
    }
    return rows;
  }
};

TEST(PrinterSetup, TheScreen) {
  SetupRun t;
  // With no keys at all the menu draws itself, asks for input and is stopped there by
  // ScriptExhausted, which leaves the finished first screen.
  t.run("");
  const HeadlessConsole& h = t.h;
  EXPECT_EQ(h.row(7, 24, 1), "\xC9");
  EXPECT_EQ(h.row(9, 55, 1), "\xBC");
  EXPECT_EQ(h.row(8, 26, 28), " *** PRINTER SETUP MENU *** ");
  EXPECT_EQ(h.console.screen().at(8, 26).brightBackground, 1);
  // The high half of an attribute is the background and the low half the foreground, so 0x2F is
  // colour 15 on colour 2. The bright background is a separate field of the cell.
  EXPECT_EQ(h.attr(8, 26), 0x2F);
  EXPECT_EQ(h.row(10, 15, 48), std::string(48, ' '));
  EXPECT_EQ(h.attr(10, 15), 0x1F);
  EXPECT_EQ(h.attr(21, 62), 0x1F);
  EXPECT_EQ(h.row(11, 24, 12), "PRINTER PORT");
  EXPECT_EQ(h.row(12, 24, 12), "------------");
  EXPECT_EQ(h.row(11, 43, 11), "PRINT STYLE");
  EXPECT_EQ(h.row(12, 40, 17), "-----------------");
  EXPECT_EQ(h.attr(11, 24), 0x1F);
  // The text starts at column 25, so the mark \xFB, 13 cells further on, stands in column 38. The
  // port marks stand in column 23, outside this string, and are covered by the attribute check
  // below.
  EXPECT_EQ(h.row(13, 25, 40), "1. LPT1:     \xFB 4. Lasers/Single Sheet   ");
  EXPECT_EQ(h.row(14, 25, 40), "2. LPT2:       5. Near Letter Quality   ");
  EXPECT_EQ(h.row(15, 25, 40), "3. LPT3:       6. Compressed            ");
  EXPECT_EQ(h.row(16, 25, 40), "8. Default     7. Compressed Bold       ");
  EXPECT_EQ(h.row(17, 25, 40), "               9. Default/Most Printers ");
  EXPECT_EQ(h.attr(13, 25), 0x1F);
  EXPECT_EQ(h.attr(13, 28), 0x1E);
  EXPECT_EQ(h.attr(17, 40), 0x1F);
  EXPECT_EQ(h.attr(17, 43), 0x1E);
  EXPECT_EQ(h.row(19, 15, 53), "Change any item by pressing the corresponding number!");
  EXPECT_EQ(h.row(21, 28, 26), "Press <ESC> when finished.");
  EXPECT_EQ(h.attr(19, 15), 0x1E);
  EXPECT_EQ(h.attr(13, 23), 0x1A);
  EXPECT_EQ(h.attr(13, 38), 0x1A);
}

TEST(PrinterSetup, MonochromeColours) {
  // Zero colours selects the monochrome adapter, where the background half of each attribute
  // checked here is 0.
  SetupRun t(0);
  t.run("");
  EXPECT_EQ(t.h.attr(8, 26), 0x0F);
  EXPECT_EQ(t.h.attr(11, 24), 0x0F);
  EXPECT_EQ(t.h.attr(13, 28), 0x07);
  EXPECT_EQ(t.h.attr(13, 23), 0x07);
}

TEST(PrinterSetup, MarksFollowTheFiles) {
  struct Case {
    std::optional<std::string> content;  // nullopt: the file is missing
    int portRow;
    int styleRow;
  };
  const std::string rest(127, 'q');
  // The same content goes into both files, so one case tests a valid code in one column and the
  // fallback in the other. "2" puts the port mark on row 14, but is no style, so the style mark
  // falls back to row 13. Only the first byte counts: " 2" falls back in both columns.
  const Case cases[] = {
      {std::nullopt, 13, 13}, {"", 13, 13},
      {"1" + rest, 13, 13},   {"2", 14, 13},
      {"3" + rest, 15, 13},   {"8", 16, 13},
      {"4", 13, 13},          {"5" + rest, 13, 14},
      {"6", 13, 15},          {"7", 13, 16},
      {"9", 13, 17},          {"X", 13, 13},
      {" 2", 13, 13},         {std::string(1, '\0'), 13, 13},
  };
  for (const Case& c : cases) {
    SetupRun t;
    if (c.content) {
      writeFile(kPortFile, *c.content);
      writeFile(kStyleFile, *c.content);
    }
    t.run("\x1b");
    const std::string what = c.content ? *c.content : "missing";
    ASSERT_EQ(t.form, MenuForm::PartialA) << what;
    EXPECT_EQ(t.marks(23), std::vector<int>{c.portRow}) << what;
    EXPECT_EQ(t.marks(38), std::vector<int>{c.styleRow}) << what;
    // Looking leaves the files as they were; a missing one is created empty.
    EXPECT_EQ(readFile(kPortFile), c.content.value_or("")) << what;
    EXPECT_EQ(readFile(kStyleFile), c.content.value_or("")) << what;
  }
}

TEST(PrinterSetup, ChoicesAreStoredAtOnceAndMoveTheMark) {
  struct Case {
    const char* keys;
    std::string port;  // PRNTPORT.DAT afterwards
    std::string style;
    int portRow;
    int styleRow;
  };
  const std::string blanks(127, ' ');
  // In "28" the second choice replaces the first, leaving one mark on row 16. In "2a0Z 7\r" only 2
  // and 7 are choices, one for each file; the other keys change nothing. A group without a choice
  // ends with an empty file, since looking creates it.
  const Case cases[] = {
      {"1", "1" + blanks, "", 13, 13},  {"28", "8" + blanks, "", 16, 13},
      {"3", "3" + blanks, "", 15, 13},  {"55", "", "5" + blanks, 13, 14},
      {"4", "", "4" + blanks, 13, 13},  {"6", "", "6" + blanks, 13, 15},
      {"79", "", "9" + blanks, 13, 17}, {"2a0Z 7\r", "2" + blanks, "7" + blanks, 14, 16},
  };
  for (const Case& c : cases) {
    SetupRun t;
    t.h.backend.type(c.keys);
    // The F1 key lies between the choices and the Escape typed by run, so it has to be passed over
    // without storing anything or leaving the menu.
    t.h.backend.typeExtended(keys::kScanF1);
    t.run("\x1b");
    ASSERT_EQ(t.form, MenuForm::PartialA) << c.keys;
    EXPECT_EQ(readFile(kPortFile), c.port) << c.keys;
    EXPECT_EQ(readFile(kStyleFile), c.style) << c.keys;
    EXPECT_EQ(t.marks(23), std::vector<int>{c.portRow}) << c.keys;
    EXPECT_EQ(t.marks(38), std::vector<int>{c.styleRow}) << c.keys;
    EXPECT_EQ(t.h.attr(c.portRow, 23), 0x1A) << c.keys;
    // Keys that mean nothing here are ignored silently; the bell is kept for a choice that could
    // not be stored.
    EXPECT_EQ(t.h.backend.bells(), 0) << c.keys;
  }
}

TEST(PrinterSetup, AClickOnAChoiceOrItsNumberMakesIt) {
  // Each choice by its text (a cell in its middle) and by its number; the
  // last line by a click on it.
  const std::pair<const char*, char> choices[] = {
      {"LPT1:", '1'},       {"LPT2:", '2'},           {"LPT3:", '3'},
      {"Default ", '8'},    {"Lasers/Single", '4'},   {"Near Letter", '5'},
      {"Compressed ", '6'}, {"Compressed Bold", '7'}, {"Default/Most", '9'},
  };
  for (const auto& [text, code] : choices) {
    for (bool onNumber : {false, true}) {
      SetupRun t;
      // The first run only draws the menu, so that the positions to click can be looked up on the
      // screen. The clicks are then queued for a second run.
      t.run("");
      int row = 0;
      size_t at = std::string::npos;
      // The step to the next row also happens after a hit, hence the decrement that follows: LPT2:
      // is found on row 14, the loop ends with 15, and 14 is restored.
      for (row = 13; row <= 17 && at == std::string::npos; ++row) at = t.h.row(row).find(text);
      --row;
      ASSERT_NE(at, std::string::npos) << text;
      // The index counts from 0 and columns from 1. LPT1: has index 27 and starts in column 28, so
      // 27 - 2 = 25 is its number and 27 + 3 = 30 is a cell inside the text.
      const int column = onNumber ? static_cast<int>(at) - 2 : static_cast<int>(at) + 3;
      t.h.backend.click(1, static_cast<uint8_t>(row), static_cast<uint8_t>(column));
      const size_t finished = t.h.row(21).find("<ESC> when finished");
      t.h.backend.click(1, 21, static_cast<uint8_t>(finished + 1));
      t.run("");
      EXPECT_EQ(t.form, MenuForm::PartialA) << text;
      const bool port = code <= '3' || code == '8';
      EXPECT_EQ(readFile(port ? kPortFile : kStyleFile).substr(0, 1), std::string(1, code))
          << text << (onNumber ? " by its number" : "");
    }
  }
}

TEST(PrinterSetup, TheOtherBytesOfTheRecordSurvive) {
  SetupRun t;
  // The first record is 1 + 126 + 1 = 128 bytes, with more data behind it. Storing a choice may
  // replace byte 0 only; the one-byte style file is instead filled up with blanks to 128.
  const std::string port = "3" + std::string(126, 'q') + "\n" + "SECOND RECORD";
  writeFile(kPortFile, port);
  writeFile(kStyleFile, "X");
  t.run("16\x1b");
  std::string expected = port;
  expected[0] = '1';
  EXPECT_EQ(readFile(kPortFile), expected);
  EXPECT_EQ(readFile(kStyleFile), "6" + std::string(127, ' '));
}

// A settings file that is no ordinary file, a link that is not followed, or
// a file that cannot be written keeps its mark where it was and says why;
// the next choice stored blanks the message. Root may write any file, so
// the menu runs as another user.
TEST(PrinterSetup, AFileThatCannotBeWrittenKeepsTheMarkAndSaysSo) {
  struct Case {
    char key;
    char next;  // a choice of the other group, which is stored
    std::function<void()> make;
    const char* message;
  };
  // Each message is exactly 48 characters, the width read from row 20. In each case both marks
  // start on row 13, which is where the refused choice must leave them. The FIFO has no other end,
  // so an ordinary blocking open for reading or for writing would hang the test.
  const Case cases[] = {
      {'2', '5', [] { std::filesystem::create_directory(kPortFile); },
       " Not saved: PRNTPORT.DAT is not an ordinary file"},
      {'7', '3', [] { ::mkfifo(kStyleFile, 0600); },
       " Not saved: TYPESTYL.DAT is not an ordinary file"},
      {'2', '5',
       [] {
         std::filesystem::create_directory("elsewhere");
         std::filesystem::create_symlink("elsewhere", kPortFile);
       },
       " Not saved: PRNTPORT.DAT is not an ordinary file"},
      {'9', '1', [] { std::filesystem::create_symlink("missing", kStyleFile); },
       " Not saved: TYPESTYL.DAT is a link not followed "},
      {'2', '5',
       [] {
         writeFile(kPortFile, "1");
         std::filesystem::permissions(kPortFile, std::filesystem::perms::owner_read);
       },
       " Setting not saved: the file cannot be written! "},
  };
  constexpr uid_t kNobody = 65534;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetupRun t;
    c.make();
    const bool root = ::geteuid() == 0;
    if (root) {
      // The directory itself changes owner as well, because the other user must be able to create
      // the second settings file in it.
      ASSERT_EQ(::chown(".", kNobody, kNobody), 0);
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        // lchown changes a link itself. chown would follow it and fail on the link whose target is
        // missing.
        ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
      }
    }
    // 0: as expected; 1: the message or the marks were not; 2: not blanked.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group has to go first, since after setuid the process may no longer change it.
      if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(9);
      bool said = false;
      // The second choice blanks the message before run returns, so it has to be caught while the
      // menu waits. Once seen, said stays true.
      t.h.backend.onWait([&](const Screen& screen) {
        said = said || (screen.text(20, 15, 48) == c.message && screen.at(13, 23).ch == kMark &&
                        screen.at(13, 38).ch == kMark);
      });
      // Braces build a string of the two characters. No Escape follows, so the run ends with its
      // script and row 20 can still be read.
      t.run(std::string{c.key, c.next});
      // Exactly one bell: the refused choice rings and the stored one does not. _exit skips
      // destructors, so the child does not tear down the TempDir the parent still owns.
      if (!said || t.h.backend.bells() != 1) ::_exit(1);
      ::_exit(t.h.row(20, 15, 48) == std::string(48, ' ') ? 0 : 2);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
}  // namespace trv
