// The writer's buffer and its numbers and dates.
#include "formats/byte_output.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace trv {

namespace {

// "00" to "99", read two at a time: the data formats write dates on every
// line.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    pairs[static_cast<size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// Two digits, with a leading zero: the last two of n.
char* twoDigits(char* at, int n) {
  if (n >= 0 && n < 100) {
    at[0] = kDigitPairs[static_cast<size_t>(2 * n)];
    at[1] = kDigitPairs[static_cast<size_t>(2 * n + 1)];
    return at + 2;
  }
  at[0] = static_cast<char>('0' + n / 10 % 10);
  at[1] = static_cast<char>('0' + n % 10);
  return at + 2;
}

char* fourDigits(char* at, int n) { return twoDigits(twoDigits(at, n / 100), n % 100); }

}  // namespace

ByteWriter::ByteWriter(ByteSink& sink)
    : sink_(sink),
      buffer_(new char[kBufferSize]),
      at_(buffer_.get()),
      end_(buffer_.get() + kBufferSize) {}

void ByteWriter::drain() {
  sink_.write({buffer_.get(), static_cast<size_t>(at_ - buffer_.get())});
  at_ = buffer_.get();
}

void ByteWriter::flush() {
  if (at_ != buffer_.get()) drain();
}

void ByteWriter::putLong(std::string_view text) {
  if (static_cast<size_t>(end_ - at_) < text.size()) {
    drain();
    if (text.size() >= kBufferSize) {
      sink_.write(text);
      return;
    }
  }
  at_ = std::copy(text.begin(), text.end(), at_);
}

void ByteWriter::tenths(int tenths) {
  room();
  char* at = at_;
  if (tenths < 0) *at++ = '-';
  const int whole = std::abs(tenths) / 10;
  // Up to 99.9 from the table of pairs, as every percentage is.
  if (whole < 10) {
    *at++ = static_cast<char>('0' + whole);
  } else if (whole < 100) {
    at = twoDigits(at, whole);
  } else {
    at = std::to_chars(at, end_, whole).ptr;
  }
  *at++ = '.';
  *at++ = static_cast<char>('0' + std::abs(tenths) % 10);
  at_ = at;
}

void ByteWriter::isoDate(const Date& date) {
  room();
  char* at = fourDigits(at_, date.year);
  *at++ = '-';
  at = twoDigits(at, date.month);
  *at++ = '-';
  at_ = twoDigits(at, date.day);
}

void ByteWriter::basicDate(const Date& date) {
  room();
  at_ = twoDigits(twoDigits(fourDigits(at_, date.year), date.month), date.day);
}

}  // namespace trv
