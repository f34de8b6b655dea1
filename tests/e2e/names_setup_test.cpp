// trvl in a pseudo-terminal: an entry added in the database maintenance
// screen is listed and stored, and a printer setting chosen moves its mark.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// Drives the program by keys through a Session and checks both the screen and the data files.
// After a key is sent, waitForText holds the test until the expected screen appears, because text,
// colours and files are then read once, without retrying. Both tests start at the menu and return
// to it with Escape.
TEST(NamesMaintenance, AnAddedEntryIsListedAndStored) {
  Session::Options options = menuStart();
  options.files["NAMES.DAT"] = namesRecord("JOHN SMITH", "06091995");
  Session s(options);
  ASSERT_TRUE(s.waitForText(8, 26, kMenuTitle)) << s.dump();
  s.send("d");
  ASSERT_TRUE(s.waitForText(3, 24, "NAME DATABASE MAINTENANCE PROGRAM")) << s.dump();
  ASSERT_TRUE(s.waitForText(5, 7, "06-09-1995 JOHN SMITH")) << s.dump();
  EXPECT_EQ(s.text(23, 3, 21), "(ESC)ape = Main Menu ");
  EXPECT_EQ(s.foreground(23, 4), 15);
  EXPECT_EQ(s.background(23, 4), 3);

  s.send("a");
  ASSERT_TRUE(s.waitForText(23, 1, " Which Entry do you want to Add?")) << s.dump();
  // The seeded record is entry 1 on row 5, so entry 2 is listed on row 6 and stored right after
  // it.
  s.send("2\r");
  ASSERT_TRUE(s.waitForText(23, 2, "INPUT FULL NAME? ")) << s.dump();
  s.send("JANE DOE\r");
  ASSERT_TRUE(s.waitForText(23, 2, "BIRTHDATE? ")) << s.dump();
  s.send("03151980\r");
  ASSERT_TRUE(s.waitForText(6, 7, "03-15-1980 JANE DOE")) << s.dump();
  ASSERT_TRUE(s.waitForText(23, 1, "  (ESC)ape = Main Menu")) << s.dump();
  EXPECT_EQ(s.foreground(6, 7), 15);
  EXPECT_EQ(s.background(6, 7), 1);
  // Comparing the whole file also shows that the first record is unchanged.
  EXPECT_EQ(s.file("NAMES.DAT"),
            namesRecord("JOHN SMITH", "06091995") + namesRecord("JANE DOE", "03151980"));

  s.send("\x1b");
  ASSERT_TRUE(s.waitForText(8, 26, kMenuTitle)) << s.dump();
}

TEST(PrinterSetup, AChosenSettingMovesTheMark) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitForText(8, 26, kMenuTitle)) << s.dump();
  s.send("p");
  ASSERT_TRUE(s.waitForText(8, 26, " *** PRINTER SETUP MENU *** ")) << s.dump();
  ASSERT_TRUE(s.waitForText(13, 23, "\xFB")) << s.dump();
  EXPECT_EQ(s.text(13, 38, 1), "\xFB");
  EXPECT_EQ(s.foreground(13, 23), 10);

  s.send("3");
  ASSERT_TRUE(s.waitForText(15, 23, "\xFB")) << s.dump();
  // The new mark can appear before the old one is erased, so the screen must settle before row 13
  // is read.
  s.settle();
  EXPECT_EQ(s.text(13, 23, 1), " ");
  EXPECT_EQ(s.text(13, 38, 1), "\xFB");
  EXPECT_EQ(s.file("PRNTPORT.DAT"), "3" + std::string(127, ' '));

  // Keys 3 and 7 belong to separate columns, 23 and 38, each with its own mark and file.
  s.send("7");
  ASSERT_TRUE(s.waitForText(16, 38, "\xFB")) << s.dump();
  s.settle();
  EXPECT_EQ(s.text(13, 38, 1), " ");
  EXPECT_EQ(s.file("TYPESTYL.DAT"), "7" + std::string(127, ' '));

  s.send("\x1b");
  ASSERT_TRUE(s.waitForText(8, 26, kMenuTitle)) << s.dump();
  EXPECT_EQ(s.text(16, 30, 15), "(P)rinter Setup");
}

}  // namespace
}  // namespace trv::e2e
