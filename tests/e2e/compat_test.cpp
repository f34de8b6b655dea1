// The comparison for real: trvl's key C hands over to trvlmod3, one person
// typed and one picked from NAMES.DAT, the report on the screen, a key, and
// trvl's menu again without the logo; and trvlmod3 started by hand.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace trv::e2e {
namespace {

// Drives the built programs on a pseudo-terminal and checks both the screen and the files left in
// the session's directory. The first test goes through one comparison, and a key is sent only
// after the prompt it answers has appeared, so slow drawing cannot misplace input. The second
// starts the comparison program with no trvl before it and expects a refusal. COMPAT.DAT is the
// start token in both, and a lone blank in it stands for no start request.
constexpr const char* kMainMenuTitle = "* * * M A I N  M E N U * * *";
constexpr const char* kComparisonTitle = "C O M P A R I S O N  M E N U";

TEST(Comparison, FromTheMainMenuToTheReportAndBack) {
  Session::Options options;
  // The S is the return flag in the first byte; the check of that byte near the end shows that
  // trvl blanks it.
  options.files["FORECAST.DAT"] = "S" + std::string(127, ' ');
  options.files["NAMES.DAT"] = namesRecord("ANN LEE", "06091970  ");
  Session s(options);
  ASSERT_TRUE(s.waitForText(8, 26, kMainMenuTitle)) << s.dump();

  s.send("c");
  ASSERT_TRUE(s.waitForText(8, 26, kComparisonTitle)) << s.dump();
  ASSERT_TRUE(s.waitForText(14, 27, "for the comparison?")) << s.dump();
  EXPECT_EQ(s.file("COMPAT.DAT"), " ");
  EXPECT_EQ(s.text(4, 24, 21), " TRIVELO version 4.4 ");

  s.send("\r");
  ASSERT_TRUE(s.waitForText(12, 21, "  Who is first person for comparison? ")) << s.dump();
  s.send("Bob\r");
  ASSERT_TRUE(s.waitForText(12, 21, "        What is the birthdate         ")) << s.dump();
  s.send("06091995");
  ASSERT_TRUE(s.waitForText(12, 21, "  Who is second person to compare?    ")) << s.dump();
  // A lone x opens the list of NAMES.DAT instead of being taken as a name, and 1 then picks its
  // sole record.
  s.send("x\r");
  ASSERT_TRUE(s.waitForText(3, 25, "NAME COMPARISON SELECT PROGRAM")) << s.dump();
  ASSERT_TRUE(s.waitForText(5, 18, "ANN LEE")) << s.dump();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText(13, 31, "Print Comparison to")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitForText(2, 28, "COMPATIBILITY COMPARISON!")) << s.dump();
  ASSERT_TRUE(s.waitForText(23, 25, "- Press Any Key For Main Menu -")) << s.dump();
  EXPECT_EQ(s.text(5, 34, 13), "BOB & ANN LEE") << s.dump();
  EXPECT_EQ(s.text(9, 17, 28), "THE 23-DAY PHYSICAL CYCLE IS");
  // PC colour numbers: yellow (14) on blue (1).
  EXPECT_EQ(s.foreground(9, 17), 14);
  EXPECT_EQ(s.background(9, 17), 1);

  // Marks the end of the output so far, so that the search for the logo covers only what follows
  // the key.
  const size_t beforeKey = s.output().size();
  s.send("k");
  ASSERT_TRUE(s.waitForText(8, 26, kMainMenuTitle)) << s.dump();
  ASSERT_TRUE(s.waitForText(19, 30, "(E)xit - Return To DOS")) << s.dump();
  EXPECT_EQ(s.output().find("Version 4.4", beforeKey), std::string::npos) << "no logo";
  EXPECT_EQ(s.file("COMPAT.DAT"), " ");
  EXPECT_EQ(s.file("FORECAST.DAT").substr(0, 1), " ");
  EXPECT_EQ(s.file("LPT1.PRN"), "");
  EXPECT_TRUE(s.running());
}

TEST(Comparison, StartedByHandItRefusesAndLeavesTheTokenAlone) {
  Session::Options options;
  options.program = "trvlmod3";
  options.files["COMPAT.DAT"] = " ";
  Session s(options);
  ASSERT_TRUE(s.waitForExit()) << s.dump();
  EXPECT_EQ(s.text(1, 1, 34), "This is not the main program file!") << s.dump();
  EXPECT_EQ(s.file("COMPAT.DAT"), " ");
}

}  // namespace
}  // namespace trv::e2e
