// trvl started for real in a pseudo-terminal: the logo, the main menu, the
// return flag of FORECAST.DAT, the menu keys, the exit, the terminal put
// back afterwards, a terminal too small, and the secondary programs and
// trvl itself started without what they need.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

constexpr const char* kBanner = " TRIVELO version 4.4 ";
constexpr const char* kMaker = " Copyright (C) 2026 Trivelo Soft Works ";
constexpr const char* kThanks = "Thank you for using TRIVELO version 4.4";
// Taken from terminfo rather than spelled out, and compared with the tail of the output, so a
// match shows that nothing was written after the alternate screen was left.
const std::string kLeaveAlternateScreen = terminfoString("rmcup");

// Builds a record of 128 bytes: the flag, three H and 124 blanks (1 + 3 + 124). The return-flag
// test later expects the same length with the first four bytes blanked.
std::string forecastRecord(char flag) {
  return std::string(1, flag) + "HHH" + std::string(124, ' ');
}

// trvl at its main menu, started with the return flag "S" (no logo).
Session::Options atMenu() {
  Session::Options options;
  options.files["FORECAST.DAT"] = forecastRecord('S');
  return options;
}

// The menu stands whole: its title, its last item, and the frame's bottom
// row, which the terminal receives last.
bool menuShown(Session& s) {
  // The waits run in this order and stop at the first that fails, so the last row is looked for
  // only once the title and the last item are there.
  return s.waitForText(8, 26, kMenuTitle) && s.waitForText(19, 30, "(E)xit - Return To DOS") &&
         s.waitForText(23, 21, kMaker);
}

// The size is compared first because the subtraction is unsigned: with a text shorter than the end
// it would wrap to a huge position and compare would throw.
bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Startup, OrdinaryStartShowsTheLogoAndAKeyTheMenu) {
  Session s;
  ASSERT_TRUE(s.waitForText(6, 35, "Version 4.4")) << s.dump();
  // The logo counts as drawn when each of these ten rows holds a full, lower-half or upper-half
  // block of code page 437. Row 13 is left out because it is the gap between the two halves,
  // checked as blank below.
  ASSERT_TRUE(s.waitUntil([&] {
    for (int row : {8, 9, 10, 11, 12, 14, 15, 16, 17, 18}) {
      if (s.text(row).find_first_of("\xDB\xDC\xDF") == std::string::npos) return false;
    }
    return true;
  })) << s.dump();
  EXPECT_EQ(s.text(13), std::string(80, ' '));
  EXPECT_EQ(s.text(6, 1, 34), std::string(34, '\xDB'));
  EXPECT_EQ(s.foreground(6, 1), 1);
  EXPECT_EQ(s.background(6, 1), 1);
  EXPECT_EQ(s.foreground(6, 35), 15);
  EXPECT_EQ(s.background(6, 35), 1);
  EXPECT_EQ(s.text(8, 62, 3), "(R)");
  EXPECT_TRUE(s.blinking(8, 62));

  s.send("q");
  ASSERT_TRUE(menuShown(s)) << s.dump();
  EXPECT_EQ(s.text(4, 24, 21), kBanner);
  EXPECT_EQ(s.text(23, 21, 39), kMaker);
  // C9 and BC are the double-line top left and bottom right corners, so the frame runs from row 4,
  // column 10 to row 23, column 71.
  EXPECT_EQ(s.text(4, 10, 1), "\xC9");
  EXPECT_EQ(s.text(23, 71, 1), "\xBC");
  EXPECT_EQ(s.foreground(4, 24), 15);
  EXPECT_EQ(s.background(4, 24), 1);
  EXPECT_EQ(s.text(12, 30, 11), "(B)iorhythm");
  // Column 30 is the parenthesis in the item's own colour; the hot key B stands one column on, in
  // bright white.
  EXPECT_EQ(s.foreground(12, 30), 11);
  EXPECT_EQ(s.foreground(12, 31), 15);
  EXPECT_EQ(s.background(12, 31), 1);
  EXPECT_EQ(s.foreground(8, 26), 15);
  EXPECT_EQ(s.background(8, 26), 7);
}

TEST(Startup, AClickEndsTheLogoAndIsNoChoiceOfTheMenu) {
  constexpr std::string_view kMouseOn = "\x1b[?1000h";
  Session s;
  // The sequence that switches mouse reporting on is the sign that clicks are read; one sent
  // earlier would prove nothing.
  ASSERT_TRUE(s.waitUntil([&] { return s.output().find(kMouseOn) != std::string::npos; }))
      << "the logo waits for a key or a click";
  // Where (B)iorhythm stands once the menu is drawn.
  s.send("\x1b[<0;40;12M\x1b[<0;40;12m");
  ASSERT_TRUE(menuShown(s)) << s.dump();
  // A click passed on to the menu would need a moment to show its effect, so the title is read
  // only after the screen has come to rest.
  s.settle();
  EXPECT_EQ(s.text(8, 26, 28), kMenuTitle) << "the click ended the logo only";
  EXPECT_NE(s.modes().mouseReporting, 0) << "the menu's items take clicks";
}

TEST(Startup, ReturnFlagGoesStraightToTheMenuAndIsBlanked) {
  Session::Options options;
  options.files["FORECAST.DAT"] = forecastRecord('P');
  Session s(options);
  ASSERT_TRUE(menuShown(s)) << s.dump();
  // The whole output is searched, so a logo drawn and overwritten would be found too. The menu's
  // banner does not match, since it spells "version" with a small v.
  EXPECT_EQ(s.output().find("Version 4.4"), std::string::npos) << "no logo before the menu";
  const std::string record = s.file("FORECAST.DAT");
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(0, 4), "    ");
  EXPECT_EQ(record.substr(4), std::string(124, ' '));
}

TEST(Startup, LowerCaseKeysActLikeCapitals) {
  Session s(atMenu());
  ASSERT_TRUE(menuShown(s)) << s.dump();
  s.send("s");
  // Blank text is not enough: the title box had background 7 on the menu, so its cell must have
  // turned black as well.
  ASSERT_TRUE(s.waitUntil([&] {
    for (int row = 1; row <= 25; ++row) {
      if (s.text(row) != std::string(80, ' ')) return false;
    }
    return s.background(8, 26) == 0;
  })) << s.dump();
  s.send("k");
  ASSERT_TRUE(menuShown(s)) << s.dump();
}

TEST(Startup, FunctionAndCursorKeysOnlyBeep) {
  Session s(atMenu());
  ASSERT_TRUE(menuShown(s)) << s.dump();
  for (const char* key : {"\x1b[A", "\x1bOB", "\x1b[D", "\x1bOP", "\x1b[21~", "\x1b[5~"}) {
    // Only bytes after this point count, so the beep of the previous key cannot pass for this one.
    // The failure message skips the escape byte by starting at key + 1.
    const size_t before = s.output().size();
    s.send(key);
    EXPECT_TRUE(s.waitUntil([&] { return s.output().find('\a', before) != std::string::npos; }))
        << "key " << key + 1;
    EXPECT_EQ(s.text(8, 26, 28), kMenuTitle);
  }
  EXPECT_TRUE(s.running());
}

// The key that leaves the menu, and the key that ends the exit box's wait
// (none: the box stays its full time).
struct LeavingKeys {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
  const char* name;
  const char* menuKey;
  const char* boxKey;
};

// GoogleTest finds this by the argument's namespace and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const LeavingKeys& keys, std::ostream* out) { *out << keys.name; }

class Leaving : public ::testing::TestWithParam<LeavingKeys> {};

TEST_P(Leaving, ThroughTheExitBoxWithTheTerminalRestored) {
  Session s(atMenu());
  ASSERT_TRUE(menuShown(s)) << s.dump();
  EXPECT_EQ(s.localModes() & (ICANON | ECHO | ISIG), 0u) << "raw while it runs";
  s.send(GetParam().menuKey);
  ASSERT_TRUE(s.waitForText(13, 15, kThanks)) << s.dump();
  EXPECT_EQ(s.foreground(13, 15), 15);
  EXPECT_EQ(s.background(13, 15), 12);
  // With a null key nothing is sent, and the box has to end by itself within the time waitForExit
  // allows.
  if (GetParam().boxKey) {
    s.settle();
    s.send(GetParam().boxKey);
  }
  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(endsWith(s.output(), kLeaveAlternateScreen));
  EXPECT_NE(s.output().find("\x1b[?25h"), std::string::npos) << "cursor shown again";
  EXPECT_EQ(s.localModes() & (ICANON | ECHO | ISIG), unsigned{ICANON | ECHO | ISIG});
}

INSTANTIATE_TEST_SUITE_P(Keys, Leaving,
                         ::testing::Values(LeavingKeys{"E", "E", nullptr},
                                           LeavingKeys{"x_then_blank", "x", " "},
                                           LeavingKeys{"Escape_then_q", "\x1b", "q"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, TerminatingSignalRestoresTheTerminal) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    Session s(atMenu());
    ASSERT_TRUE(menuShown(s)) << s.dump();
    kill(s.pid(), signalNumber);
    const std::optional<int> status = s.waitForExit();
    ASSERT_TRUE(status);
    // The shell's convention for a death by signal: SIGTERM, 15, gives 143, SIGHUP 129 and SIGINT
    // 130.
    EXPECT_EQ(*status, 128 + signalNumber);
    EXPECT_TRUE(endsWith(s.output(), kLeaveAlternateScreen)) << "signal " << signalNumber;
    EXPECT_EQ(s.localModes() & (ICANON | ECHO), unsigned{ICANON | ECHO});
  }
}

TEST(Startup, TooSmallTerminalGetsAMessageUntilEnlarged) {
  Session s(atMenu());
  ASSERT_TRUE(menuShown(s)) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitUntil([&] { return s.text(8, 26, 28) == std::string(28, ' '); })) << s.dump();
  // Wide enough but one row short, so the height alone brings the message.
  s.resize(24, 100);
  ASSERT_TRUE(s.waitForText(1, 1,
                            "TRIVELO needs a terminal of at least 80 columns and 25 rows - "
                            "please enlarge this window"))
      << s.dump();
  // The program goes on while the message shows: a key ends the screen
  // blank, and the menu it draws meanwhile answers a cursor key with a beep.
  const size_t before = s.output().size();
  s.send("k");
  s.send("\x1b[A");
  ASSERT_TRUE(s.waitUntil([&] { return s.output().find('\a', before) != std::string::npos; }));
  EXPECT_EQ(s.output().substr(before), "\a") << "only the beep while the message shows";
  // The spare 5 rows and 10 columns are halved, rounding down, into margins of 2 and 5, which
  // moves the title from row 8, column 26 to row 10, column 31.
  s.resize(30, 90);
  ASSERT_TRUE(s.waitForText(10, 31, kMenuTitle)) << "the menu asked for meanwhile, centred\n"
                                                 << s.dump();
  s.resize(25, 80);
  s.settle();
  EXPECT_EQ(s.text(8, 26, 28), kMenuTitle);
}

TEST(Startup, WithoutATerminalItSaysSoAndFails) {
  const DetachedRun run = runDetached("trvl");
  ASSERT_TRUE(run.status);
  EXPECT_NE(*run.status, 0);
  EXPECT_NE(run.err.find("trvl: needs a terminal"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

class StartedByHand : public ::testing::TestWithParam<const char*> {};

TEST_P(StartedByHand, RefusesAndLeavesItsMessageOnTheScreen) {
  Session s(GetParam());
  const std::optional<int> status = s.waitForExit();
  ASSERT_TRUE(status) << s.dump();
  EXPECT_NE(s.output().find("This is not the main program file!"), std::string::npos);
  // Looked for anywhere in the output, not at its end as for an ordinary exit, because the refusal
  // must still be readable on the screen that remains.
  EXPECT_NE(s.output().find(kLeaveAlternateScreen), std::string::npos);
  EXPECT_EQ(s.text(1, 1, 34), "This is not the main program file!") << s.dump();
  EXPECT_EQ(s.text(2, 1, 33), "Type TR or TRVL to run Trivelo...") << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Programs, StartedByHand, ::testing::Values("trvlmod2", "trvlmod3"));

}  // namespace
}  // namespace trv::e2e
