// Reading the data files that exist.
#include "cli/data_files.h"

#include <sys/stat.h>

#include "records/preparer_file.h"

namespace trv {

namespace {

// A symbolic link counts, so that its reader accepts or refuses it.
bool present(const char* fileName) {
  struct stat st {};
  return ::lstat(fileName, &st) == 0;
}

char settingCode(const char* fileName) {
  return present(fileName) ? storedSettingCode(fileName) : ' ';
}

}  // namespace

std::vector<PersonEntry> namesEntries() {
  if (!present(kNamesFile)) return {};
  return readPersonEntries();
}

bool namesFilePresent() { return present(kNamesFile); }

PrinterSettings printerSettings() {
  return {settingCode(kPrintStyleFile), settingCode(kPrinterPortFile)};
}

std::vector<std::string> preparerMessage() {
  if (!present(kPreparerFile)) return {};
  return readPreparerMessage();
}

}  // namespace trv
