// The clicks of the choices: every click target kept beside a screen text
// stands on that text, and the names list's entries type their numbers.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "main/chart_texts.h"
#include "main/info_text.h"
#include "main/maintenance_texts.h"
#include "main/menu_texts.h"
#include "tests/unit/test_support.h"
#include "widgets/names_list.h"
#include "widgets/print_job_texts.h"
#include "widgets/questions_texts.h"

namespace trv {
namespace {

TEST(Clicks, EveryChoiceStandsOnItsText) {
  const std::pair<const char*, std::span<const ClickTarget>> tables[] = {
      {"menu", menu_texts::kItemClicks},
      {"cover sheet", dialog_text::kCoverClicks},
      {"chart output", dialog_text::kOutputClicks},
      {"spacing", dialog_text::kSpacingClicks},
      {"forecast and comparison output", question_texts::kOutputClicks},
      {"information choice", info_text::kChoiceClicks},
      {"information pages", info_text::kPageClicks},
      {"maintenance", maintenance_texts::kMaintenanceClicks},
      {"print panel", print_text::kPressKeyClicks},
  };
  for (const auto& [name, targets] : tables) {
    for (const ClickTarget& target : targets) {
      EXPECT_GT(target.width, 0) << name << ": a part its text does not hold, keys " << target.keys;
      EXPECT_FALSE(target.keys.empty()) << name;
    }
  }
  EXPECT_EQ(menu_texts::kItemClicks[5].column, 30) << "( )creen Blank";
  EXPECT_EQ(menu_texts::kItemClicks[5].width, 14);
  EXPECT_EQ(menu_texts::kItemClicks[6].column, 48) << "( )ogo";
  EXPECT_EQ(dialog_text::kCoverClicks[1].column, 57) << "the n of (Y/n)";
}

TEST(Clicks, AClickOnANamesListEntryTypesItsNumberAndEnter) {
  test::HeadlessConsole h;
  showNamesList(h.console, ListMode::Select);
  const ClickChoices clicks(h.console, entryClicks());
  // Entry 1 at its number, 17 at its name, 18 and 34 in the right half.
  h.backend.click(1, 5, 3);
  h.backend.click(1, 21, 30);
  h.backend.click(1, 5, 43);
  h.backend.click(1, 21, 79);
  h.backend.click(1, 5, 41);   // the blanks between the halves
  h.backend.click(1, 22, 10);  // under the list
  h.backend.type("\r");
  std::string typed;
  for (int i = 0; i < 4; ++i) {
    h.console.moveCursor(23, 75);
    typed += h.console.readLine() + "|";
  }
  EXPECT_EQ(typed, "1|17|18|34|");
  h.console.moveCursor(23, 75);
  EXPECT_EQ(h.console.readLine(), "");
}

}  // namespace
}  // namespace trv
