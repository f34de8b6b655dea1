// For the tests of the command line's text: a printed job as the command
// line writes it, worked out here from the job's bytes on its own terms.
#pragma once

#include <cstdint>
#include <string>

#include "core/cp437.h"

namespace trv::test {

// The sequences the print styles send, the double-width control of the
// cover sheet's name and the carriage returns taken out; line and form
// feeds kept; every other code page 437 character as its UTF-8 glyph.
inline std::string jobAsText(std::string job) {
  for (const std::string sequence : {"\x1b@",
                                     "\x1b"
                                     "E",
                                     "\x1b!\x04", "\x1b!\x14"}) {
    for (size_t at; (at = job.find(sequence)) != std::string::npos;) job.erase(at, sequence.size());
  }
  std::string text;
  for (char c : job) {
    if (c == '\n' || c == '\f') {
      text += c;
    } else if (c != '\x0e' && c != '\r') {
      text += cp437ToUtf8(static_cast<uint8_t>(c));
    }
  }
  return text;
}

}  // namespace trv::test
