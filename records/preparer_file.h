// DEALERID.DAT, the preparer's message for the chart's cover sheet: one
// 321-byte record, the flag '*' when a message is present, then four lines
// of 80 characters. The file is never written; reading it creates a missing
// one, empty (so that it holds no message), as opening any record file does.
#pragma once

#include <string>
#include <vector>

namespace trv {

inline constexpr const char* kPreparerFile = "DEALERID.DAT";
inline constexpr int kPreparerRecordLength = 321;
inline constexpr char kPreparerPresent = '*';
inline constexpr int kPreparerLineWidth = 80;
inline constexpr int kPreparerLines = 4;

// The message lines, each cut at its first pair of blanks (a blank fourth
// line is left out), or none when the file holds no message. Control
// characters read as blanks, so a line ended by a line feed is cut there.
std::vector<std::string> readPreparerMessage();

}  // namespace trv
