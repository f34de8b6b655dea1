// Start-up of trvl, the main menu in colour and monochrome, the key dispatch,
// the exit box, the logo and the screen blank.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/trvl.h"
#include "pc/keys.h"
#include "records/record_file.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

// Record 1 holds the flag in its first byte; HHH and the 124 z's mark the other places, so that a
// test can tell which bytes start-up blanked and which it left. A space means that no flag is set.
// The file name is relative: make the TrvlRun, and with it the TempDir, first.
void writeReturnFlag(char flag) {
  RecordFile file("FORECAST.DAT", 128);
  file.write(1, std::string(1, flag) + "HHH" + std::string(124, 'z'));
}

// exited tells the two ends of a run apart: true when runTrvl returned, false when the script ran
// out while the program waited for more. state refers to parts of h, so h must be declared before
// it.
struct TrvlRun {
  TempDir dir;
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  explicit TrvlRun(int colours = 16) : h(colours) {}
  // Runs trvl until the script ends; the screens seen at each wait are kept.
  void run() {
    // The callback holds a pointer to this object, which must therefore stay in place while the
    // backend can still call it.
    h.backend.onWait([this](const Screen& s) { waits.push_back(s); });
    try {
      runTrvl(state);
      exited = true;
    } catch (const ScriptExhausted&) {
    }
  }
  std::vector<Screen> waits;
  bool exited = false;
};

TEST(StartUp, AReturnFlagSkipsTheLogoAndIsBlanked) {
  for (char flag : {'S', 'P'}) {
    TrvlRun t;
    writeReturnFlag(flag);
    t.run();
    ASSERT_FALSE(t.waits.empty());
    // The very first wait is the menu's, so no logo came before it.
    EXPECT_EQ(t.waits.front().text(8, 26, 28), "* * * M A I N  M E N U * * *") << flag;
    const std::string record = test::readFile("FORECAST.DAT");
    ASSERT_EQ(record.size(), 128u);
    // The flag and the three bytes behind it are blanked; the other 124 stay as they were.
    EXPECT_EQ(record.substr(0, 4), "    ");
    EXPECT_EQ(record.substr(4), std::string(124, 'z'));
  }
}

// trvlmod2 or trvlmod3 of this run started trvl, but another run in the
// directory took the return flag first: the menu all the same.
TEST(StartUp, AStartByAnotherProgramOfTheRunSkipsTheLogoWithoutTheFlag) {
  TrvlRun t;
  writeReturnFlag(' ');
  // Taking over a saved state, even a default one, is what marks the start as coming from another
  // program here, since the flag is blank.
  t.h.console.restore(ConsoleState{});
  t.run();
  ASSERT_FALSE(t.waits.empty());
  EXPECT_EQ(t.waits.front().text(8, 26, 28), "* * * M A I N  M E N U * * *");
}

TEST(MainMenu, APrintoutSavedAsAFileIsNamedOnRow25UntilTheNextKey) {
  TrvlRun t;
  writeReturnFlag('S');
  t.h.device.savedFile = "LPT1-20261220-193012.PDF";
  t.h.backend.type("q");
  t.run();
  ASSERT_EQ(t.waits.size(), 2u);
  const Screen& noted = t.waits[0];
  EXPECT_EQ(noted.text(25), "Printout saved as LPT1-20261220-193012.PDF" + std::string(38, ' '));
  EXPECT_EQ(noted.at(25, 1).attr, 0x07);
  // The key (one the menu beeps at) ends the note; the menu is as before.
  Screen menu = t.waits[1];
  EXPECT_EQ(menu.text(25), std::string(80, ' '));
  // Row 25 has been checked by itself, so it is copied from the first screen; comparing the whole
  // screens then shows that nothing else changed.
  for (int column = 1; column <= kColumns; ++column) menu.at(25, column) = noted.at(25, column);
  EXPECT_EQ(menu, noted);
  EXPECT_EQ(t.h.backend.bells(), 1);
}

TEST(StartUp, AnOrdinaryStartShowsTheLogoUntilAClick) {
  TrvlRun t;
  t.h.backend.click(1);
  t.run();
  ASSERT_GE(t.waits.size(), 2u);
  const Screen& logo = t.waits.front();
  EXPECT_EQ(logo.text(6, 35, 11), "Version 4.4");
  EXPECT_EQ(logo.at(6, 1).attr, 0x11);
  EXPECT_EQ(logo.at(6, 1).ch, 0xDB);
  EXPECT_EQ(logo.text(20, 21, 39), " Copyright (C) 2026 Trivelo Soft Works ");
  EXPECT_EQ(logo.text(8, 62, 3), "(R)");
  // 0x8F is bright white on black with the blink bit set.
  EXPECT_EQ(logo.at(8, 62).attr, 0x8F);
  EXPECT_EQ(logo.at(8, 17).ch, 0xDB);
  const int colour = logo.at(8, 17).attr;
  // The colour of the big letters is left open: any foreground but black, on black and without
  // blink.
  EXPECT_TRUE(colour >= 1 && colour <= 15) << colour;
  EXPECT_EQ(t.waits.back().text(8, 26, 28), "* * * M A I N  M E N U * * *");
  // The missing FORECAST.DAT was created with its record blank.
  EXPECT_EQ(test::readFile("FORECAST.DAT"), std::string(128, ' '));
}

TEST(StartUp, AnUnusableForecastFileCountsAsAnOrdinaryStart) {
  TrvlRun t;
  std::filesystem::create_directory("FORECAST.DAT");
  // The x must end the logo and go no further, for in the menu it would mean exit.
  t.h.backend.type("x");
  t.run();
  ASSERT_GE(t.waits.size(), 2u);
  EXPECT_EQ(t.waits.front().text(6, 35, 11), "Version 4.4");
  EXPECT_EQ(t.waits[1].text(8, 26, 28), "* * * M A I N  M E N U * * *");
}

TEST(StartUp, TheLogoInMonochrome) {
  TrvlRun t(0);
  t.h.backend.type("x");
  t.run();
  const Screen& logo = t.waits.front();
  // Where the colour logo has blue on blue (0x11), monochrome has light grey on light grey, again
  // an even surface. The version text stands on it in reverse video, 0x70.
  EXPECT_EQ(logo.at(6, 1).attr, 0x77);
  EXPECT_EQ(logo.at(8, 17).attr, 0x07);
  EXPECT_EQ(logo.at(14, 14).attr, 0x07);
  EXPECT_EQ(logo.at(6, 35).attr, 0x70);
}

struct CellCase {
  int row, column;
  const char* text;
  uint8_t colourAttr, monoAttr;
};

TEST(MainMenu, TextsAndColoursAtTellingPlaces) {
  // The attribute is compared for the first cell of each text, so a label is split where its
  // colour changes. In "(B)iorhythm" the parenthesis in column 30 is light cyan on blue (0x1B),
  // the B in 31 bright white (0x1F), and the rest from 32 light cyan again. In monochrome the
  // letter differs by intensity alone, 0x0F against 0x07.
  const CellCase cases[] = {
      {4, 10, "\xC9\xCD", 0x17, 0x07},
      {4, 24, " TRIVELO version 4.4 ", 0x1F, 0x0F},
      {23, 21, " Copyright (C) 2026 Trivelo Soft Works ", 0x1F, 0x0F},
      {7, 24, "\xC9", 0x70, 0x70},
      {8, 26, "* * * M A I N  M E N U * * *", 0x7F, 0x7F},
      {12, 30, "(", 0x1B, 0x07},
      {12, 31, "B", 0x1F, 0x0F},
      {12, 32, ")iorhythm", 0x1B, 0x07},
      {17, 30, "(S)creen Blank or (", 0x1B, 0x07},
      {17, 49, "L", 0x1F, 0x0F},
      {19, 31, "E", 0x1F, 0x0F},
      {19, 32, ")xit - Return To DOS", 0x1B, 0x07},
      {20, 40, " ", 0x17, 0x07},
      {1, 1, " ", 0x00, 0x00},
  };
  for (int colours : {16, 0}) {
    TrvlRun t(colours);
    writeReturnFlag('S');
    t.run();
    const Screen& menu = t.waits.front();
    for (const CellCase& c : cases) {
      const std::string text = c.text;
      EXPECT_EQ(menu.text(c.row, c.column, static_cast<int>(text.size())), text)
          << c.row << "," << c.column;
      EXPECT_EQ(menu.at(c.row, c.column).attr, colours ? c.colourAttr : c.monoAttr)
          << colours << " colours at " << c.row << "," << c.column;
    }
  }
}

TEST(MainMenu, UnknownKeysBeepAndLowerCaseKeysAct) {
  TrvlRun t;
  writeReturnFlag('S');
  t.h.backend.type("q");
  t.h.backend.typeExtended(keys::kScanUp);
  // The request dialog has not armed F10 in this run, so the menu beeps at it as at the two keys
  // before.
  t.h.backend.typeExtended(keys::kScanF10);
  t.h.backend.type("s");
  t.run();
  EXPECT_EQ(t.h.backend.bells(), 3);
  // The screen blank: all black, ended by the next key only.
  EXPECT_EQ(t.waits.back().text(8, 26, 28), std::string(28, ' '));
  EXPECT_EQ(t.waits.back().at(8, 26).attr, 0x00);
}

TEST(MainMenu, TheScreenBlankIgnoresClicksAndEndsOnAKey) {
  TrvlRun t;
  writeReturnFlag('S');
  t.h.backend.type("S");
  t.h.backend.click(1);
  t.h.backend.type(" ");
  t.run();
  EXPECT_EQ(t.waits.back().text(8, 26, 28), "* * * M A I N  M E N U * * *");
}

TEST(Exit, ThroughTheExitBoxForEXAndEscape) {
  for (const char* key : {"E", "e", "x", "X", "\x1b"}) {
    TrvlRun t;
    writeReturnFlag('S');
    t.h.backend.type(key);
    t.run();
    // No second key is typed. The box waits for a limited time, and an empty script does not break
    // off such a wait, so the program returns by itself.
    EXPECT_TRUE(t.exited) << key;
    const Screen& box = t.waits.back();
    EXPECT_EQ(box.text(13, 15, 39), "Thank you for using TRIVELO version 4.4") << key;
    EXPECT_EQ(box.at(11, 5).ch, 0xC9);
    EXPECT_EQ(box.at(15, 76).ch, 0xBC);
  }
}

TEST(Exit, TheBoxColoursFollowTheAdapterAndAKeyEndsTheWait) {
  // Number of colours, attribute and bright background. Eight colours give the same plain 0x07 as
  // monochrome. With 16 the box is white on red, and the brightness of the background is held
  // beside the attribute, which stays 0x4F.
  const std::tuple<int, uint8_t, uint8_t> cases[] = {{16, 0x4F, 1}, {8, 0x07, 0}, {0, 0x07, 0}};
  for (const auto& [colours, attr, bright] : cases) {
    TrvlRun t(colours);
    writeReturnFlag('S');
    t.h.backend.type("E");
    t.h.backend.type(" ");
    t.run();
    EXPECT_TRUE(t.exited);
    const Screen& box = t.waits.back();
    EXPECT_EQ(box.at(13, 15).attr, attr) << colours;
    EXPECT_EQ(box.at(13, 15).brightBackground, bright) << colours;
    // The key ended the 45-tick wait at once.
    EXPECT_LT(t.h.backend.clockMicros(), 1000000) << colours;
  }
}

TEST(Exit, TheBoxWaitsAbout45Ticks) {
  TrvlRun t;
  writeReturnFlag('S');
  t.h.backend.type("E");
  t.run();
  EXPECT_TRUE(t.exited);
  // A tick of the PC timer lasts about 54.93 ms, so 45 of them take about 2.472 s; the bounds lie
  // just below and a little above that.
  EXPECT_GE(t.h.backend.clockMicros(), 2470000);
  EXPECT_LT(t.h.backend.clockMicros(), 2600000);
}

TEST(MainMenu, AnArmedF10FromAWholeScreenActivityBringsTheMainFrameBack) {
  // The request dialog arms F10 at its name question; F10 then ends the
  // logo and the exit box too, and the program goes on.
  for (const char* key : {"s", "d", "da", "l", "e"}) {
    TrvlRun t;
    writeReturnFlag('S');
    // The Enter leads on to the name question, where the first F10 goes back to the menu. The key
    // under test then starts its activity and the second F10 breaks it off.
    t.h.backend.type("b\r");
    t.h.backend.typeExtended(keys::kScanF10);
    t.h.backend.type(key);
    t.h.backend.typeExtended(keys::kScanF10);
    t.run();
    // This matters most for e: F10 at the exit box must lead back to the menu instead of letting
    // runTrvl return.
    EXPECT_FALSE(t.exited) << key;
    EXPECT_TRUE(t.h.backend.scriptEmpty()) << key;
    const Screen& menu = t.waits.back();
    EXPECT_EQ(menu.text(8, 26, 28), "* * * M A I N  M E N U * * *") << key;
    EXPECT_EQ(menu.text(4, 24, 21), " TRIVELO version 4.4 ") << key;
    EXPECT_EQ(menu.at(4, 10).ch, 0xC9) << key;
    EXPECT_EQ(menu.at(23, 71).ch, 0xBC) << key;
    EXPECT_EQ(menu.at(12, 10).attr, 0x17) << key;
    // The frame covers rows 4 to 23, so the rows just above and below it must carry nothing left
    // by the activity.
    EXPECT_EQ(menu.text(3, 1, 80), std::string(80, ' ')) << key;
    EXPECT_EQ(menu.text(24, 1, 80), std::string(80, ' ')) << key;
  }
}

TEST(MainMenu, AnF10WhileTheFrameIsDrawnAgainStillEndsWithTheFrame) {
  // Two F10 presses over the screen blank: the second is noticed while the
  // menu draws the frame anew, and the menu then draws it once more.
  TrvlRun t;
  writeReturnFlag('S');
  t.h.backend.type("b\r");
  t.h.backend.typeExtended(keys::kScanF10);
  t.h.backend.type("s");
  bool pressed = false;
  Screen last;
  t.h.backend.onWait([&](const Screen& s) {
    last = s;
    // The first wait with the whole screen covered is the one of the screen blank.
    if (!pressed && t.state.cover == Cover::WholeScreen) {
      pressed = true;
      // Both presses are queued at once: the first ends the blank, and the second is already there
      // when the menu starts to redraw.
      t.h.backend.typeAheadExtended(keys::kScanF10);
      t.h.backend.typeAheadExtended(keys::kScanF10);
    }
  });
  // runTrvl is called directly because t.run() would install a callback of its own.
  EXPECT_THROW(runTrvl(t.state), ScriptExhausted);
  EXPECT_TRUE(pressed);
  // last holds the screen of the final wait. A redraw broken off by the second F10 would show here
  // as a missing title, a missing corner at (4, 10) or (23, 71), or an inside that is not 0x17.
  EXPECT_EQ(last.text(8, 26, 28), "* * * M A I N  M E N U * * *");
  EXPECT_EQ(last.text(4, 24, 21), " TRIVELO version 4.4 ");
  EXPECT_EQ(last.at(4, 10).ch, 0xC9);
  EXPECT_EQ(last.at(23, 71).ch, 0xBC);
  EXPECT_EQ(last.at(12, 10).attr, 0x17);
}

}  // namespace
}  // namespace trv
