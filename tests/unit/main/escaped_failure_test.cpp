// A failure that no activity expected (here a length_error, as a file of
// absurd size once gave) ends the activity with a message and the menu
// anew, never the program; the end of input still ends it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "main/trvl.h"
#include "records/start_records.h"
#include "tests/unit/test_support.h"

namespace trv {
namespace {

using test::HeadlessConsole;
using test::TempDir;

TEST(EscapedFailure, IsToldAndTheMenuDrawnAnew) {
  TempDir dir;
  test::writeFile(kForecastFile, "S" + std::string(127, ' '));
  HeadlessConsole h;
  TrvlState state{h.console, h.printer, h.backend};
  std::vector<Screen> waits;
  h.backend.onWait([&](const Screen& screen) {
    waits.push_back(screen);
    // The second wait is inside the information screens that W opened.
    if (waits.size() == 2) throw std::length_error("basic_string::_M_create");
  });
  h.backend.type("W ");
  EXPECT_THROW(runTrvl(state), ScriptExhausted) << "the end of the script is no failure";

  ASSERT_EQ(waits.size(), 4u);
  const Screen& told = waits[2];
  EXPECT_EQ(told.text(12, 12, 44), "Stopped by an error: basic_string::_M_create");
  EXPECT_EQ(told.text(14, 12, 31), "Press any key for the main menu");
  const Screen& menu = waits[3];
  EXPECT_EQ(menu.text(8, 26, 28), "* * * M A I N  M E N U * * *");
  EXPECT_EQ(menu.text(12, 12, 10), std::string(10, ' ')) << "drawn anew, the window gone";
}

}  // namespace
}  // namespace trv
