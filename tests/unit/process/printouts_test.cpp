// The printouts of a run: the files saved, the newest told once, the list
// at the end, and a list from another run left alone.
#include "process/printouts.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdlib>

namespace trv {
namespace {

constexpr const char* kVariable = "TRIVELO_PRINTOUTS";

// The text listPrintouts writes.
std::string listed() {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  listPrintouts(out);
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

TEST(Printouts, TheNewestIsToldOnceAndAllAreListed) {
  unsetenv(kVariable);
  EXPECT_EQ(takeNewPrintout(), "");
  EXPECT_EQ(listed(), "");
  notePrintoutSaved("LPT1-20261220-193012.PDF");
  notePrintoutSaved("LPT1-20261220-193012_02.PDF");
  EXPECT_EQ(takeNewPrintout(), "LPT1-20261220-193012_02.PDF");
  EXPECT_EQ(takeNewPrintout(), "");
  notePrintoutSaved("LPT1-20261220-194500.PDF");
  EXPECT_EQ(takeNewPrintout(), "LPT1-20261220-194500.PDF");
  EXPECT_EQ(listed(),
            "Printouts saved as PDF files in this run (there is no print queue):\n"
            "  LPT1-20261220-193012.PDF\n"
            "  LPT1-20261220-193012_02.PDF\n"
            "  LPT1-20261220-194500.PDF\n");
  unsetenv(kVariable);
}

TEST(Printouts, AListOfAnotherRunIsNotThisOnes) {
  // The process id 1 is never a program of the system.
  setenv(kVariable, "1:0\nLPT1-20261220-193012.PDF", 1);
  EXPECT_TRUE(printoutsOfThisRun().empty());
  EXPECT_EQ(takeNewPrintout(), "");
  notePrintoutSaved("LPT1-20261221-080000.PDF");
  EXPECT_EQ(printoutsOfThisRun(), std::vector<std::string>{"LPT1-20261221-080000.PDF"});
  unsetenv(kVariable);
}

}  // namespace
}  // namespace trv
