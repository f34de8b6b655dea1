// Test helpers: a console on the headless backend, printers that record or
// fail, a locale for one test, a temporary working directory, file helpers,
// and a full disk.
#pragma once

#include <sys/resource.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "pc/console.h"
#include "pc/printer.h"
#include "tests/doubles/headless.h"

namespace trv::test {

// The locale of LC_CTYPE set for one test and put back after it.
class CharacterLocale {
 public:
  explicit CharacterLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
    available_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
  CharacterLocale(const CharacterLocale&) = delete;
  CharacterLocale& operator=(const CharacterLocale&) = delete;
  bool available() const { return available_; }

 private:
  std::string before_;
  bool available_ = false;
};

// Makes a fresh temporary directory the current one for the test's life.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Keeps every byte; fails with PrinterFailure on the write that would pass
// failAfterBytes (negative: never), counting jobs as they end.
class RecordingPrinter : public PrinterDevice {
 public:
  void nameJob(std::string_view title) override { jobTitle = title; }
  void write(std::string_view bytes) override;
  void endJob() override { ++jobsEnded; }
  void abandonJob() override { ++jobsAbandoned; }
  std::string takeSavedFile() override { return std::exchange(savedFile, {}); }

  std::string jobTitle;
  // Given once, as a file a job was saved in.
  std::string savedFile;
  std::string bytes;
  long failAfterBytes = -1;
  int failures = 0;
  int jobsEnded = 0;
  int jobsAbandoned = 0;
};

struct HeadlessConsole {
  HeadlessBackend backend;
  Console console{backend, backend};
  RecordingPrinter device;
  PrinterStream printer{device};
  explicit HeadlessConsole(int colours = 16) {
    backend.setColourCount(colours);
    console.detectAdapter();
  }
  // The characters of a row as the console holds them.
  std::string row(int r, int column = 1, int count = kColumns) const {
    return console.screen().text(r, column, count);
  }
  uint8_t attr(int r, int c) const { return console.screen().at(r, c).attr; }
};

// The parts of the text between the separators; the last part follows the
// last separator.
std::vector<std::string> split(const std::string& text, const std::string& by);
// The keys that type the date into the date field: MMDDYYYY.
std::string typedDate(const Date& date);

std::string readFile(const std::filesystem::path& path);
// A NAMES.DAT record: the name in 23 characters, the birthdate text in 10,
// then 95 spare bytes.
std::string namesRecord(std::string_view name, std::string_view birthdate, char spare = ' ');
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Runs check in a child process that may write files of up to limit bytes
// only, as a full disk would allow: a write beyond it is cut short and
// fails.
void withFileSizeLimit(rlim_t limit, const std::function<void()>& check);

}  // namespace trv::test
