// The printer settings files.
#include "records/printer_settings.h"

#include "records/record_file.h"

namespace trv {

namespace {

char settingCode(const char* fileName) {
  return RecordFile(fileName, kSettingsRecordLength, RecordAccess::Read).read(1)[0];
}

}  // namespace

PrinterSettings readPrinterSettings() {
  PrinterSettings settings;
  settings.style = settingCode(kPrintStyleFile);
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

bool storeSettingCode(const char* fileName, char code) {
  try {
    updateRecord(fileName, kSettingsRecordLength,
                 [code](std::string& record) { record[0] = code; });
    return true;
  } catch (const RecordFileError&) {
    return false;
  }
}

}  // namespace trv
