// Clicks on the choices of the screens, for real: a menu item, a names-list
// entry, the menu centred on a larger terminal, and no mouse reports where
// no choice takes a click.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

constexpr const char* kChartTitle = "* C H A R T  P R O G R A M *";

// A left click on the terminal's row, column (1-based), as SGR reports.
std::string click(int row, int column) {
  const std::string cell = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m";
}

TEST(Clicks, OnBiorhythmTheChartDialogOpensAndItsDateTakesNoClick) {
  Session s(menuStart());
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.settle();
  EXPECT_NE(s.modes().mouseReporting, 0);
  s.send(click(12, 35));
  ASSERT_TRUE(s.waitForText(8, 26, kChartTitle)) << s.dump();
  ASSERT_TRUE(s.waitForText(12, 21, "      What is the starting date      ")) << s.dump();
  s.settle();
  EXPECT_EQ(s.modes().mouseReporting, 0) << "the date is typed: the mouse is the terminal's";
}

TEST(Clicks, OnANamesListEntryItIsPicked) {
  Session::Options options = menuStart();
  // Entry 18, the first of the right half.
  std::string names;
  for (int n = 1; n < 18; ++n) names += std::string(128, ' ');
  options.files["NAMES.DAT"] = names + namesRecord("ANN LEE", "06091970");
  Session s(options);
  ASSERT_TRUE(s.waitUntil([&] { return menuComplete(s); })) << s.dump();
  s.send("b06091995");
  ASSERT_TRUE(s.waitForText(12, 21, "      Who is this biorhythm for?      ")) << s.dump();
  s.send("x\r");
  ASSERT_TRUE(s.waitForText(5, 57, "ANN LEE")) << s.dump();
  s.settle();
  s.send(click(5, 60));
  ASSERT_TRUE(s.waitForText(12, 21, "        How many days do you            ")) << s.dump();
}

TEST(Clicks, OnALargerTerminalTheCentredMenuTakesThem) {
  Session::Options options = menuStart();
  options.rows = 30;
  options.columns = 100;
  Session s(options);
  ASSERT_TRUE(s.waitForText(21, 40, "(E)xit - Return To DOS")) << s.dump();
  s.settle();
  s.send(click(2, 35));   // in the margin: nothing
  s.send(click(14, 42));  // (B)iorhythm, 2 rows and 10 columns in
  ASSERT_TRUE(s.waitForText(10, 36, kChartTitle)) << s.dump();
}

}  // namespace
}  // namespace trv::e2e
