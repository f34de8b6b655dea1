// The number conventions shared by every screen and printout: how whole
// numbers and reals are written into text, rounding halves to even, and
// reading the number at the start of a typed text, and the capitals of a
// text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trv {

// A blank or a minus, the digits, one trailing blank: " 5 ", "-5 ".
std::string formatNumber(int64_t n);
// formatNumber(n) at the end of text.
void appendNumber(std::string& text, int64_t n);
// formatNumber(n) written at at, which has room for kNumberRoom bytes; the
// end of what was written.
inline constexpr size_t kNumberRoom = 22;
char* writeNumber(char* at, int64_t n);
// The same for a real with at most 7 significant digits, no trailing zeros
// and no zero before the point below 1: " .01 ", " 33.79 ".
std::string formatReal(double x);
// To the nearest whole number, an exact half to the even neighbour, as
// nearbyint rounds by default; for x within the range of int64_t.
int64_t roundHalfEven(double x);
// The same, an exact half away from zero, as lround rounds.
int64_t roundHalfAway(double x);
// The number written at the start of the text, after leading blanks; 0 when
// there is none.
double leadingNumber(std::string_view text);
// leadingNumber rounded half to even and kept within the 32-bit range.
int64_t leadingWholeNumber(std::string_view text);

// The text of code page 437 characters with every letter as its capital
// (cp437Capital), accented letters included.
std::string toUpper(std::string_view text);

}  // namespace trv
