// The printer settings files, PRNTPORT.DAT and TYPESTYL.DAT: the code of
// each is the first byte of record 1 (printer_codes.h says what the codes
// send).
#pragma once

#include <cstddef>

#include "records/printer_codes.h"

namespace trv {

inline constexpr const char* kPrinterPortFile = "PRNTPORT.DAT";
inline constexpr const char* kPrintStyleFile = "TYPESTYL.DAT";
inline constexpr size_t kSettingsRecordLength = 128;

// The style code, and the port code when the style is not the default
// (which leaves the port alone). A missing file is created. Throws
// RecordFileError (RecordFault::NotAFile for a file that is not an ordinary
// file, LinkRefused for a link that is not followed).
PrinterSettings readPrinterSettings();
// The code stored in one settings file, or a blank when it cannot be read.
char storedSettingCode(const char* fileName);
enum class SettingStore {
  Stored,
  NotAFile,     // a directory, a device or a pipe stands in the file's place
  LinkRefused,  // a link on its way is not followed
  Unwritable,   // any other reason
};
// Record 1 of the file with its first byte set to code, the other bytes as
// they were.
SettingStore storeSettingCode(const char* fileName, char code);

}  // namespace trv
