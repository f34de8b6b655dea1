// The text and the PDF of a printed job.
#include "cli/printed_job.h"

#include "core/cp437.h"
#include "print/print_side.h"

namespace trv {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kLineFeed = '\n';
constexpr char kFormFeed = '\f';
// ESC ! takes one byte more (the print mode); the other escape sequences the
// jobs send (ESC @, ESC E) are the escape and one letter.
constexpr char kMasterSelect = '!';

// Printable ASCII, and the line and form feeds, stand for themselves.
bool plain(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte >= 32 && byte < 127) || c == kLineFeed || c == kFormFeed;
}

}  // namespace

void TextPrinter::write(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    if (afterEscape_) {
      afterEscape_ = false;
      toSkip_ = bytes[at++] == kMasterSelect ? 1 : 0;
      continue;
    }
    if (toSkip_ > 0) {
      --toSkip_;
      ++at;
      continue;
    }
    size_t end = at;
    while (end < bytes.size() && plain(bytes[end])) ++end;
    out_.put(bytes.substr(at, end - at));
    if (end == bytes.size()) break;
    const auto byte = static_cast<uint8_t>(bytes[end]);
    if (bytes[end] == kEscape) {
      afterEscape_ = true;
    } else if (byte >= 127) {
      out_.put(cp437ToUtf8(byte));
    }
    at = end + 1;
  }
}

void writePrintedText(std::string_view job, ByteWriter& out) {
  TextPrinter printer(out);
  printer.write(job);
}

std::string printedPdf(std::string_view job) { return jobPdf(job); }

}  // namespace trv
