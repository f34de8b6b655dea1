// The record files through which the three programs hand control to each
// other: FORECAST.DAT (record 1: the output flag, the day code, 124 bytes no
// one owns; its first byte is also the return flag that tells trvl to skip
// its logo) and COMPAT.DAT (record 1: the start token of trvlmod3).
//
// What one program writes for the program it starts next (the request, the
// token, the return flag) stays locked until that program takes it, so
// that two runs in one directory never mix. A record another run holds is
// waited for a little (two seconds), then left alone: a writer throws
// RecordFileError, a reader finds nothing pending.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trv {

inline constexpr const char* kForecastFile = "FORECAST.DAT";
inline constexpr size_t kForecastRecordLength = 128;
inline constexpr const char* kCompatFile = "COMPAT.DAT";
inline constexpr size_t kCompatRecordLength = 1;

// trvl at its start: the return flag, with the flag and day code blanked. A
// file that cannot be opened or written (a write-protected directory)
// counts as an ordinary start and gives a blank, as does a record that
// another run holds.
char takeReturnFlag();
// The flag that trvlmod3 leaves for trvl. Throws RecordFileError.
void setReturnFlag(char flag);

// The forecast request that trvl hands to trvlmod2: 'S' or 'P' and the day
// code. Throws RecordFileError.
void writeForecastRequest(char output, std::string_view dayCode);
// The request blanked again when trvlmod2 did not start; a failure is
// quiet, as trvl blanks the record at its next start all the same.
void withdrawForecastRequest();

struct ForecastRequest {
  char output = ' ';
  std::string dayCode;  // three characters; blanks when none is pending
};
// Throws RecordFileError.
ForecastRequest readForecastRequest();

// A token other than a blank is kept for trvlmod3; a blank withdraws it.
// Throws RecordFileError.
void setStartToken(char token);
// True when COMPAT.DAT holds a start token other than a blank, which is then
// blanked; a missing or empty file reads as a blank and is left as it is.
// Throws RecordFileError.
bool takeStartToken();

}  // namespace trv
