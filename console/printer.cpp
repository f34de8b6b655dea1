// The printer stream with its tabulation and line-width rules.
#include "console/printer.h"

namespace trv {

namespace {
// Gathers output in pending_ and counts the characters since the last line end, breaking the line
// once the width is reached. line and raw send the buffer to the device at once; print and tab
// leave it for a later flush.
constexpr int kUnlimitedWidth = 255;
}

void PrinterStream::operation() {
  if (hook_) hook_();
}

void PrinterStream::put(char c) {
  if (width_ != kUnlimitedWidth && count_ >= width_) lineEnd();
  pending_.push_back(c);
  ++count_;
}

void PrinterStream::lineEnd() {
  pending_ += "\r\n";
  count_ = 0;
}

void PrinterStream::flush() {
  if (pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  device_.write(bytes);
}

void PrinterStream::print(std::string_view text) {
  operation();
  for (char c : text) put(c);
}

void PrinterStream::line(std::string_view text) {
  operation();
  for (char c : text) put(c);
  lineEnd();
  flush();
}

void PrinterStream::raw(std::string_view bytes) {
  operation();
  // Skips put, so these bytes neither advance count_ nor trigger a line break.
  pending_.append(bytes);
  flush();
}

void PrinterStream::tab(int column) {
  operation();
  // Columns count from 1: after 10 characters, column 11 needs no space, while column 5 starts a
  // new line first.
  if (count_ + 1 > column) lineEnd();
  while (count_ + 1 < column) put(' ');
}

void PrinterStream::declareWidth(std::string_view port, int width) {
  if (port == "LPT1:") width_ = width;
}

}  // namespace trv
