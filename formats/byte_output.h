// formats/: the command line's formats of the chart, the forecast and the
// comparison, each written as it is made, day by day, into a ByteWriter
// whose buffer goes on to its destination in large pieces: memory stays
// the same however many days.
// - the writer and its destinations (this file);
// - the chart's days as CSV and JSON (chart_data.h), the forecast and the
//   comparison as JSON (report_data.h), the JSON pieces they share
//   (json_output.h), the texts of the data (data_texts.h);
// - the days that answer trvl next, as text and JSON (next_days.h);
// - the chart as a calendar (ics.h) and as curves: their layout (curves.h),
//   the SVG written here (curves_svg.h), the PNG drawn with cairo by the
//   pictures module trivelo-pictures.so (pictures.h), which trvl loads only
//   for it.
//
// This file: the writer and the destinations it writes to.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/calendar.h"

namespace trv {

// Where the bytes go. write throws when they cannot be taken.
class ByteSink {
 public:
  virtual void write(std::string_view bytes) = 0;

 protected:
  ~ByteSink() = default;
};

// Keeps every byte, for a small output or a test.
class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Gathers what a format writes and hands it to the sink a bufferful at a
// time, and the rest at flush. What is not flushed is lost, as a failed
// output must be.
class ByteWriter {
 public:
  static constexpr size_t kBufferSize = 64 * 1024;
  // Room that a single number or date always finds after room().
  static constexpr size_t kPieceRoom = 32;

  explicit ByteWriter(ByteSink& sink);
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void put(char c) {
    if (at_ == end_) drain();
    *at_++ = c;
  }
  void put(std::string_view text) {
    if (text.size() <= kShortText && static_cast<size_t>(end_ - at_) >= kShortText) {
      putShort(text);
      return;
    }
    putLong(text);
  }
  void number(int64_t n) {
    room();
    at_ = std::to_chars(at_, end_, n).ptr;
  }
  // A number of tenths with its one decimal: "-27.0" for -270.
  void tenths(int tenths);
  // "1995-06-09".
  void isoDate(const Date& date);
  // "19950609".
  void basicDate(const Date& date);
  // Where n bytes (at most kBufferSize) may be written in place; advance
  // then says where what was written ends.
  char* room(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) drain();
    return at_;
  }
  void advance(char* end) { at_ = end; }
  // Hands every byte written so far to the sink.
  void flush();

 private:
  // Makes sure kPieceRoom bytes are free.
  void room() { room(kPieceRoom); }
  void drain();
  // A text longer than a short one, or one that does not fit.
  void putLong(std::string_view text);
  // A word or a separator, which the data formats write many of a line,
  // copied in at most two moves of fixed size instead of a call.
  static constexpr size_t kShortText = 16;
  void putShort(std::string_view text) {
    const size_t n = text.size();
    const char* from = text.data();
    if (n >= 8) {
      move<8>(at_, from);
      move<8>(at_ + n - 8, from + n - 8);
    } else if (n >= 4) {
      move<4>(at_, from);
      move<4>(at_ + n - 4, from + n - 4);
    } else if (n > 0) {
      at_[0] = from[0];
      at_[n / 2] = from[n / 2];
      at_[n - 1] = from[n - 1];
    }
    at_ += n;
  }
  template <size_t n>
  static void move(char* to, const char* from) {
    char bytes[n];
    std::memcpy(bytes, from, n);
    std::memcpy(to, bytes, n);
  }

  ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  char* at_;
  char* end_;
};

}  // namespace trv
