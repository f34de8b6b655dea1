// The DayCode rules: the triple codes before the letters, the critical
// values of each cycle, and every code reached by some day.
#include "compose/day_code.h"

#include <gtest/gtest.h>

#include <set>

#include "compose/forecast_texts.h"

namespace trv {
namespace {

TEST(DayCode, RulesInOrder) {
  struct Case {
    CycleValues values;
    const char* code;
  };
  const Case cases[] = {
      {{68, 70, 71}, "THJ"}, {{32, 31, 29}, "TLJ"}, {{32, 30, 29}, "LLL"}, {{68, 70, 70}, "HHH"},
      {{67, 70, 71}, "HHH"}, {{32, 31, 30}, "LLL"}, {{52, 50, 50}, "CCC"}, {{50, 50, 52}, "CCC"},
      {{41, 50, 52}, "LCC"}, {{41, 50, 54}, "LCH"}, {{54, 54, 48}, "HHL"}, {{48, 46, 54}, "LLH"},
      {{53, 51, 53}, "HHH"}, {{49, 49, 49}, "LLL"}, {{51, 50, 51}, "CCC"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(dayCode(k.values), k.code) << k.values.p << " " << k.values.e << " " << k.values.i;
  }
}

// Every combination of the three residues occurs once in 23 x 28 x 33 days.
TEST(DayCode, EveryDayGivesACodeWithATextAndAllTwentyNineOccur) {
  std::set<std::string> seen;
  for (int64_t d = 0; d < 23 * 28 * 33; ++d) {
    const std::string code = dayCode(cycleValues(d));
    ASSERT_NE(findForecastText(code), nullptr) << "day " << d << " code " << code;
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 29u);
  EXPECT_TRUE(seen.count("THJ"));
  EXPECT_TRUE(seen.count("TLJ"));
  EXPECT_EQ(dayCode(cycleValues(0)), "CCC");
}

}  // namespace
}  // namespace trv
