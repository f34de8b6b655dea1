// The writer's numbers and dates as the data formats write them, and its
// texts and room written in place, across the end of its buffer.
#include "formats/byte_output.h"

#include <gtest/gtest.h>

#include <string>

namespace trv {
namespace {

TEST(ByteWriter, TenthsAndDates) {
  const std::pair<int, const char*> tenths[] = {
      {0, "0.0"},      {5, "0.5"},        {-5, "-0.5"},          {99, "9.9"},
      {100, "10.0"},   {-999, "-99.9"},   {1000, "100.0"},       {-1000, "-100.0"},
      {9999, "999.9"}, {10000, "1000.0"}, {-123456, "-12345.6"},
  };
  for (const auto& [value, text] : tenths) {
    StringSink sink;
    ByteWriter out(sink);
    out.tenths(value);
    out.flush();
    EXPECT_EQ(sink.bytes(), text) << value;
  }
  const std::pair<Date, const char*> dates[] = {
      {{6, 9, 1995}, "1995-06-09 19950609"},
      {{12, 31, 9999}, "9999-12-31 99991231"},
      {{1, 1, 1}, "0001-01-01 00010101"},
      {{2, 29, 2000}, "2000-02-29 20000229"},
  };
  for (const auto& [date, text] : dates) {
    StringSink sink;
    ByteWriter out(sink);
    out.isoDate(date);
    out.put(' ');
    out.basicDate(date);
    out.flush();
    EXPECT_EQ(sink.bytes(), text) << text;
  }
}

TEST(ByteWriter, TextsAndRoomWrittenInPlaceGoOutInOrder) {
  StringSink sink;
  ByteWriter out(sink);
  std::string expected;
  // Pieces of every length up to 100 written in place, each followed by a
  // text of every length up to 40, so that some find the buffer full.
  for (int k = 0; expected.size() < 3 * ByteWriter::kBufferSize; ++k) {
    const auto length = static_cast<size_t>(k % 101);
    char* at = out.room(length + 1);
    for (size_t i = 0; i < length; ++i) at[i] = static_cast<char>('a' + (k + i) % 26);
    out.advance(at + length);
    expected.append(at, length);
    std::string text;
    for (int i = 0; i < k % 41; ++i) text += static_cast<char>('A' + (k + i) % 26);
    out.put(text);
    expected += text;
    out.put('|');
    expected += '|';
  }
  out.flush();
  EXPECT_EQ(sink.bytes(), expected);
}

}  // namespace
}  // namespace trv
