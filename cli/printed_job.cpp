// The text and the PDF of a printed job.
#include "cli/printed_job.h"

#include "core/cp437.h"
#include "platform/print_side.h"

namespace trv {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kLineFeed = '\n';
constexpr char kFormFeed = '\f';
// ESC ! takes one byte more (the print mode); the other escape sequences the
// jobs send (ESC @, ESC E) are the escape and one letter.
constexpr char kMasterSelect = '!';

}  // namespace

std::string printedText(std::string_view job) {
  std::string text;
  text.reserve(job.size() + job.size() / 8);
  for (size_t at = 0; at < job.size(); ++at) {
    const auto byte = static_cast<uint8_t>(job[at]);
    if (job[at] == kEscape) {
      at += at + 1 < job.size() && job[at + 1] == kMasterSelect ? 2 : 1;
    } else if (job[at] == kLineFeed || job[at] == kFormFeed) {
      text += job[at];
    } else if (byte >= 128) {
      text += cp437ToUtf8(byte);
    } else if (byte >= 32) {
      text += job[at];
    }
  }
  return text;
}

std::string printedPdf(std::string_view job) { return jobPdf(job); }

}  // namespace trv
