// Two runs of trvl in one directory: the hand-off records of one are never
// taken or overwritten by the other.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// The first lines of the advice for Jane Smith, born 4 July 1776, on 9 June
// 1995 (LLH) and on 23 June 1995 (HHL).
constexpr const char* kNinthOfJune =
    "          USE THIS TIME TO STUDY, PLAN AND MEDITATE.  MENTAL POWERS";
constexpr const char* kTwentyThirdOfJune =
    "          YOU WILL BE LUCKY AT ROMANCE TODAY.  YOU ARE PHYSICALLY";

TEST(TwoRuns, AskingForForecastsAtOnceEachGetsItsOwnText) {
  Session first(menuStart());
  ASSERT_TRUE(requestForecast(first)) << first.dump();
  Session::Options options = menuStart();
  options.directory = first.directory();
  Session second(options);
  ASSERT_TRUE(requestForecast(second, "06231995")) << second.dump();
  first.settle();
  second.settle();

  first.send("s");
  second.send("s");
  ASSERT_TRUE(first.waitForText(7, 1, kNinthOfJune)) << first.dump();
  ASSERT_TRUE(second.waitForText(7, 1, kTwentyThirdOfJune)) << second.dump();
}

}  // namespace
}  // namespace trv::e2e
