// The hand-off records, read and written whole through RecordFile.
#include "records/hand_off_files.h"

#include <filesystem>

#include "records/record_file.h"

namespace trv {

// Hands values from one program to the next in record 1 of two files: the forecast file carries a
// flag in its first byte and a day code in the next three, the compat file a start token in its
// first byte. A blank means nothing is waiting, so the take functions blank what they read and a
// later call finds nothing.
char takeReturnFlag() {
  char flag = ' ';
  try {
    updateRecord(kForecastFile, kForecastRecordLength, [&](std::string& record) {
      flag = record[0];
      record.replace(0, 4, "    ");
    });
  } catch (const RecordFileError&) {
    // A failed write also ends here, so a flag that was read but not cleared is reported as blank.
    return ' ';
  }
  return flag;
}

void setReturnFlag(char flag) {
  updateRecord(kForecastFile, kForecastRecordLength,
               [flag](std::string& record) { record[0] = flag; });
}

void writeForecastRequest(char output, std::string_view dayCode) {
  updateRecord(kForecastFile, kForecastRecordLength, [&](std::string& record) {
    record[0] = output;
    record.replace(1, 3, std::string(dayCode.substr(0, 3)));
  });
}

void withdrawForecastRequest() {
  try {
    writeForecastRequest(' ', "   ");
  } catch (const RecordFileError&) {
  }
}

ForecastRequest readForecastRequest() {
  const std::string record =
      RecordFile(kForecastFile, kForecastRecordLength, RecordAccess::Read).read(1);
  return {record[0], record.substr(1, 3)};
}

void setStartToken(char token) {
  updateRecord(kCompatFile, kCompatRecordLength,
               [token](std::string& record) { record[0] = token; });
}

bool takeStartToken() {
  // Opening would create a missing file, so its presence is tested first.
  if (!std::filesystem::exists(kCompatFile)) return false;
  RecordFile file(kCompatFile, kCompatRecordLength);
  if (file.read(1)[0] == ' ') return false;
  // The write pads this to the record length, blanking the whole record.
  file.write(1, " ");
  return true;
}

}  // namespace trv
