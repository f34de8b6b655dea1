// The start records, read and written whole through RecordFile, and the
// locks that keep two runs in one directory apart. A record written for the
// program started next stays locked (flock) until that program has taken
// it: the locked descriptor survives the exec, and an environment variable
// tells its number. Any other run that finds the record locked waits a
// little and then leaves it alone.
#include "records/start_records.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "posix/fd.h"
#include "records/record_file.h"
#include "records/record_texts.h"

namespace trv {

namespace {

// Long enough for any hand-off, which takes a few milliseconds.
constexpr std::chrono::milliseconds kLockPatience{2000};

struct HandOffFile {
  const char* name;
  size_t recordLength;
  const char* variable;
  // Locked for the program started next, until it takes it (in this
  // process when a test runs that program too).
  UniqueFd passed;
};

// Each made at its first use, so that nothing of them runs before main.
HandOffFile& forecastFile() {
  static HandOffFile file{kForecastFile, kForecastRecordLength, "TRIVELO_FORECAST_FD", {}};
  return file;
}

HandOffFile& compatFile() {
  static HandOffFile file{kCompatFile, kCompatRecordLength, "TRIVELO_COMPAT_FD", {}};
  return file;
}

// Whether the file of that name is there, links followed, as
// std::filesystem::exists tells it: a failure other than not finding it
// (a loop of links, a directory that cannot be searched) is thrown in its
// words.
bool fileExists(const char* name) {
  struct stat st {};
  if (stat(name, &st) == 0) return true;
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) return false;
  if (error == EOVERFLOW) return true;
  throw std::runtime_error(std::string("filesystem error: status: ") + std::strerror(error) + " [" +
                           name + "]");
}

// The descriptor is open on the file of that name in this directory.
bool isFileNamed(int fd, const char* name) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && stat(name, &named) == 0 && S_ISREG(held.st_mode) &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The locked descriptor of the file, held here or left by the program that
// started this one; none when it is not that file (a descriptor held here
// for a file of another directory is closed, one that the variable names is
// left alone).
UniqueFd takePassed(HandOffFile& file) {
  if (file.passed) {
    unsetenv(file.variable);
    UniqueFd fd = std::move(file.passed);
    return isFileNamed(fd.get(), file.name) ? std::move(fd) : UniqueFd();
  }
  const std::optional<int> number = takeDescriptorVariable(file.variable);
  if (!number || !isFileNamed(*number, file.name)) return {};
  fcntl(*number, F_SETFD, FD_CLOEXEC);
  return UniqueFd(*number);
}

// Keeps the file, and its lock, for the program started next.
void passOn(HandOffFile& handOff, RecordFile& file) {
  UniqueFd fd = file.release();
  fcntl(fd.get(), F_SETFD, fcntl(fd.get(), F_GETFD) & ~FD_CLOEXEC);
  setenv(handOff.variable, std::to_string(fd.get()).c_str(), 1);
  handOff.passed = std::move(fd);
}

// The file under its lock: the one passed on, or the file opened and locked
// within kLockPatience; nothing when another run holds it that long.
std::optional<RecordFile> openLocked(HandOffFile& file, RecordAccess access, RecordLock kind) {
  if (UniqueFd fd = takePassed(file)) {
    return RecordFile(file.name, file.recordLength, std::move(fd));
  }
  RecordFile opened(file.name, file.recordLength, access);
  if (!opened.lock(kind, kLockPatience)) return std::nullopt;
  return opened;
}

// Record 1 read, changed and written back whole under the lock, then passed
// on (passOn) when pass is set. Throws RecordFileError.
template <typename Change>
void updateLocked(HandOffFile& handOff, bool pass, Change change) {
  std::optional<RecordFile> file =
      openLocked(handOff, RecordAccess::ReadWrite, RecordLock::Exclusive);
  if (!file) {
    throw RecordFileError(handOff.name, RecordFault::InUse,
                          std::string(handOff.name) + ": " + record_texts::kInUse);
  }
  std::string record = file->read(1);
  change(record);
  file->write(1, record);
  if (pass) passOn(handOff, *file);
}

}  // namespace

char takeReturnFlag() {
  try {
    std::optional<RecordFile> file =
        openLocked(forecastFile(), RecordAccess::ReadWrite, RecordLock::Exclusive);
    // Locked by another run's hand-off, which the record belongs to.
    if (!file) return ' ';
    std::string record = file->read(1);
    const char flag = record[0];
    record.replace(0, 4, "    ");
    file->write(1, record);
    return flag;
  } catch (const RecordFileError&) {
    return ' ';
  }
}

void setReturnFlag(char flag) {
  updateLocked(forecastFile(), true, [flag](std::string& record) { record[0] = flag; });
}

void writeForecastRequest(char output, std::string_view dayCode) {
  updateLocked(forecastFile(), true, [&](std::string& record) {
    record[0] = output;
    record.replace(1, 3, std::string(dayCode.substr(0, 3)));
  });
}

void withdrawForecastRequest() {
  if (!forecastFile().passed) return;
  try {
    updateLocked(forecastFile(), false, [](std::string& record) { record.replace(0, 4, "    "); });
  } catch (const RecordFileError&) {
  }
}

ForecastRequest readForecastRequest() {
  const std::optional<RecordFile> file =
      openLocked(forecastFile(), RecordAccess::Read, RecordLock::Shared);
  if (!file) return {' ', "   "};
  const std::string record = file->read(1);
  return {record[0], record.substr(1, 3)};
}

void setStartToken(char token) {
  updateLocked(compatFile(), token != ' ', [token](std::string& record) { record[0] = token; });
}

bool takeStartToken() {
  if (!fileExists(kCompatFile)) return false;
  std::optional<RecordFile> file =
      openLocked(compatFile(), RecordAccess::ReadWrite, RecordLock::Exclusive);
  if (!file || file->read(1)[0] == ' ') return false;
  file->write(1, " ");
  return true;
}

}  // namespace trv
