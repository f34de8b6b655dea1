// Number formatting, rounding, reading typed numbers and capitals.
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace trv {
namespace {

// The first place holds the sign, so zero and positive numbers start with a blank there.
TEST(FormatNumber, SignOrBlankDigitsAndOneTrailingBlank) {
  EXPECT_EQ(formatNumber(5), " 5 ");
  EXPECT_EQ(formatNumber(-5), "-5 ");
  EXPECT_EQ(formatNumber(0), " 0 ");
  EXPECT_EQ(formatNumber(1995), " 1995 ");
}

TEST(FormatReal, SevenSignificantDigitsNoTrailingZerosNoLeadingZero) {
  const std::pair<double, const char*> cases[] = {
      {0.01, " .01 "}, {33.79, " 33.79 "},       {1.09, " 1.09 "},
      {3.0, " 3 "},    {-0.5, "-.5 "},           {0, " 0 "},
      {1.5, " 1.5 "},  {12345.67, " 12345.67 "}, {2239.6, " 2239.6 "},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatReal(value), text) << value;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // The sign plays no part in a tie: -2.5 goes to -2, as 2.5 goes to 2. Other values go to the
  // nearest whole number, so -0.6 gives -1.
  const std::pair<double, int64_t> cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {36.5, 36},
                                              {37.5, 38}, {12.6, 13}, {0.49, 0},  {-0.6, -1}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(roundHalfEven(value), rounded) << value;
}

// As the C library rounds, halves and the doubles beside them included.
TEST(RoundHalf, RoundsAsNearbyintAndLround) {
  // Adding 0.5 and cutting off would fail here: 0.49999999999999994 + 0.5 is 1.0 as a double, and
  // 4503599627370497.0 + 0.5 becomes 4503599627370498. 9007199254740993 has no double of its own
  // and is read as 9007199254740992.
  const double cases[] = {0.5,
                          1.5,
                          2.5,
                          -0.5,
                          -1.5,
                          -2.5,
                          0.49999999999999994,
                          -0.49999999999999994,
                          4503599627370495.5,
                          4503599627370497.0,
                          -4503599627370495.5,
                          9007199254740993.0,
                          1e18,
                          -1e18,
                          0.0,
                          -0.0,
                          12.6,
                          -12.4};
  for (const double x : cases) {
    // nearbyint follows the current rounding mode, which by default takes halves to the even
    // neighbour; lround takes them away from zero.
    EXPECT_EQ(roundHalfEven(x), static_cast<int64_t>(std::nearbyint(x))) << x;
    EXPECT_EQ(roundHalfAway(x), std::lround(x)) << x;
  }
  // 0.125 is exact in binary, so the steps gather no error and hit each half from -999.5 to 999.5.
  for (double x = -1000; x < 1000; x += 0.125) {
    ASSERT_EQ(roundHalfEven(x), static_cast<int64_t>(std::nearbyint(x))) << x;
    ASSERT_EQ(roundHalfAway(x), std::lround(x)) << x;
  }
}

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  // Blanks before the number are skipped and reading stops at the first character that cannot
  // continue it, so "6-" is 6. Text without a number gives 0.
  const std::pair<const char*, double> cases[] = {
      {"30 days", 30}, {"2.5", 2.5},   {"  -4", -4}, {"letters", 0}, {"", 0},
      {"6-", 6},       {"12.6", 12.6}, {".5x", 0.5}, {"+7", 7},      {"1995", 1995},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(leadingNumber(text), value) << text;
  // A number too large for 32 bits stops at the largest int32_t value instead of wrapping round.
  EXPECT_EQ(leadingWholeNumber("99999999999999"), 2147483647);
}

// Letters are single bytes, so the length stays the same: \x82 becomes \x90. The last row is
// capitals already and must come back unchanged.
TEST(ToUpper, TheCapitalsCodePage437Has) {
  // "José Müller" and the other letters with a capital in the code page;
  // those without one, digits and signs stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"Jos\x82 M\x81ller", "JOS\x90 M\x9aLLER"},
      {"\x87\x84\x94\x86\x91\xa4", "\x80\x8e\x99\x8f\x92\xa5"},
      {"\x85\x83\xa0\x8a\x98\xe1", "\x85\x83\xa0\x8a\x98\xe1"},  // à â á è ÿ ß
      {"ann lee 4-7 X", "ANN LEE 4-7 X"},
      {"\x90\x9a\xa5", "\x90\x9a\xa5"},
  };
  for (const auto& [text, upper] : cases) EXPECT_EQ(toUpper(text), upper) << text;
}

}  // namespace
}  // namespace trv
