// The printer settings files.
#include "records/printer_settings.h"

#include "records/record_file.h"

namespace trv {

namespace {

// Reads and stores one-character codes, each at the start of its own file. A RecordFileError from
// settingCode passes through readPrinterSettings to the caller, while storedSettingCode turns it
// into a blank and storeSettingCode reports its failures as a SettingStore value.
char settingCode(const char* fileName) {
  return RecordFile(fileName, kSettingsRecordLength, RecordAccess::Read).read(1)[0];
}

}  // namespace

PrinterSettings readPrinterSettings() {
  PrinterSettings settings;
  settings.style = settingCode(kPrintStyleFile);
  // With the default style the port file is not even opened, and the port stays blank.
  if (settings.style != kDefaultStyle) settings.port = settingCode(kPrinterPortFile);
  return settings;
}

char storedSettingCode(const char* fileName) {
  try {
    return settingCode(fileName);
  } catch (const RecordFileError&) {
    return ' ';
  }
}

SettingStore storeSettingCode(const char* fileName, char code) {
  try {
    updateRecord(fileName, kSettingsRecordLength,
                 [code](std::string& record) { record[0] = code; });
    return SettingStore::Stored;
  } catch (const RecordFileError& failure) {
    switch (failure.fault) {
      case RecordFault::NotAFile:
        return SettingStore::NotAFile;
      case RecordFault::LinkRefused:
        return SettingStore::LinkRefused;
      // Naming these faults instead of using a default lets a compiler warn when a new one is
      // added.
      case RecordFault::Unusable:
      case RecordFault::InUse:
        break;
    }
    return SettingStore::Unwritable;
  }
}

}  // namespace trv
