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

// The text counted into the line, a line end inserted wherever the width
// is full.
void PrinterStream::put(std::string_view text) {
  while (!text.empty()) {
    size_t take = text.size();
    if (width_ != kUnlimitedWidth) {
      if (count_ >= width_) lineEnd();
      take = std::min(take, static_cast<size_t>(width_ - count_));
    }
    pending_.append(text.substr(0, take));
    count_ += static_cast<int>(take);
    text.remove_prefix(take);
  }
}

void PrinterStream::lineEnd() {
  pending_.push_back('\r');
  pending_.push_back('\n');
  count_ = 0;
}

// The buffer keeps its room from line to line; what the device did not take
// is dropped all the same.
void PrinterStream::flush() {
  if (pending_.empty()) return;
  struct Emptied {
    std::string& bytes;
    ~Emptied() { bytes.clear(); }
  } emptied{pending_};
  device_.write(pending_);
}

void PrinterStream::print(std::string_view text) {
  operation();
  put(text);
}

void PrinterStream::line(std::string_view text) {
  operation();
  // A line that fits the width, as nearly every one does, goes in one piece.
  if (width_ == kUnlimitedWidth || text.size() <= static_cast<size_t>(width_ - count_)) {
    pending_.append(text);
    pending_.append("\r\n");
    count_ = 0;
  } else {
    put(text);
    lineEnd();
  }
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
  if (count_ + 1 < column) {
    pending_.append(static_cast<size_t>(column - 1 - count_), ' ');
    count_ = column - 1;
  }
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
