// Number formatting, rounding and reading.
#include "core/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/cp437.h"

namespace trv {

// Turns numbers into text with a leading space or minus and a trailing space, rounds doubles in
// two ways, and reads the number at the start of a text. Whole numbers all pass through
// writeNumber, so their layout is set in one place. leadingWholeNumber builds on leadingNumber and
// limits the result before rounding it.
std::string formatNumber(int64_t n) {
  std::string text;
  appendNumber(text, n);
  return text;
}

char* writeNumber(char* at, int64_t n) {
  *at++ = n < 0 ? '-' : ' ';
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive value does
  // not fit the signed type.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // The sign has already moved at on by one, so this limit leaves one place for the trailing
  // space. No terminating zero is written; callers use the returned end.
  at = std::to_chars(at, at + kNumberRoom - 2, magnitude).ptr;
  *at++ = ' ';
  return at;
}

void appendNumber(std::string& text, int64_t n) {
  char number[kNumberRoom];
  text.append(number, static_cast<size_t>(writeNumber(number, n) - number));
}

std::string formatReal(double x) {
  // Whole values keep all their digits this way: 12345678 would lose some under the seven-digit
  // format below.
  if (x == std::floor(x) && std::fabs(x) < 1e15) {
    return formatNumber(static_cast<int64_t>(x));
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", std::fabs(x));
  std::string text = buffer;
  if (text.find('e') == std::string::npos && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // Drops the zero before the point, so 0.25 becomes " .25 " and -0.5 becomes "-.5 ".
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  return (x < 0 ? "-" : " ") + text + " ";
}

// The whole part is exact below 2^63 and the rest is exact: at and above
// 2^52 every double is whole.
int64_t roundHalfEven(double x) {
  const auto whole = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(whole);
  const bool odd = (whole & 1) != 0;
  // A tie moves only when the whole part is odd: 2.5 gives 2, 3.5 gives 4.
  if (rest > 0.5 || (rest == 0.5 && odd)) return whole + 1;
  if (rest < -0.5 || (rest == -0.5 && odd)) return whole - 1;
  return whole;
}

int64_t roundHalfAway(double x) {
  const auto whole = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

double leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool any = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    any = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any = true;
      ++i;
    }
  }
  // A lone sign or point counts as no number and gives 0.
  if (!any) return 0;
  return negative ? -value : value;
}

int64_t leadingWholeNumber(std::string_view text) {
  const double v = leadingNumber(text);
  constexpr double kLimit = std::numeric_limits<int32_t>::max();
  if (v > kLimit) return static_cast<int64_t>(kLimit);
  if (v < -kLimit) return static_cast<int64_t>(-kLimit);
  return roundHalfEven(v);
}

std::string toUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(cp437Capital(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace trv
