// The printer stream with its tabulation and line-width rules. Text is held
// back until a line end or raw bytes, so the device sees whole lines.
#include "pc/printer.h"

#include <algorithm>

namespace trv {

namespace {
constexpr int kUnlimitedWidth = 255;
constexpr int kMaxColumn = 255;
}  // namespace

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
  pending_.append(bytes);
  flush();
}

void PrinterStream::tab(int column) {
  operation();
  column = std::clamp(column, 1, kMaxColumn);
  if (width_ != kUnlimitedWidth) column = (column - 1) % width_ + 1;
  if (count_ + 1 > column) lineEnd();
  while (count_ + 1 < column) put(' ');
}

void PrinterStream::declareWidth(std::string_view port, int width) {
  if (width < 1 || width > kUnlimitedWidth) return;
  if (port == "LPT1:") width_ = width;
}

void PrinterStream::endJob() {
  flush();
  device_.endJob();
}

void PrinterStream::abandonJob() {
  pending_.clear();
  count_ = 0;
  device_.abandonJob();
}

}  // namespace trv
