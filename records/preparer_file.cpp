// Reading the preparer's message.
#include "records/preparer_file.h"

#include "records/record_file.h"

namespace trv {

namespace {

// Record 1, blanks where the file ends. A write-protected file still gives
// its message; a missing one is created empty; one that cannot be used as a
// record file (not an ordinary file, another user's link) reads as blanks.
std::string preparerRecord() {
  try {
    return RecordFile(kPreparerFile, kPreparerRecordLength, RecordAccess::Read).read(1);
  } catch (const RecordFileError&) {
    return std::string(kPreparerRecordLength, ' ');
  }
}

}  // namespace

std::vector<std::string> readPreparerMessage() {
  const std::string record = preparerRecord();
  if (record[0] != kPreparerPresent) return {};
  std::vector<std::string> lines;
  for (int n = 0; n < kPreparerLines; ++n) {
    std::string text =
        record.substr(1 + static_cast<size_t>(n * kPreparerLineWidth), kPreparerLineWidth);
    for (char& c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) c = ' ';
    }
    if (n == kPreparerLines - 1 && text.find_first_not_of(' ') == std::string::npos) break;
    lines.push_back(text.substr(0, text.find("  ")));
  }
  return lines;
}

}  // namespace trv
