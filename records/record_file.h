// records/: the record files, each in its PC layout, kept in the current
// directory: NAMES.DAT (names_file.h), the printer settings
// (printer_settings.h), the start records (start_records.h) and the
// preparer's message (preparer_file.h).
//
// RecordFile is the fixed-length record file itself. Opening creates a
// missing file; a record beyond the end reads as blanks; writing a record
// beyond the end first writes blank records up to it. Each write goes to the
// file at once; one that fails leaves the file no longer than it was. Those
// that only read a file open it for reading only. A symbolic link in a
// file's place, and every link after it, is followed only when it belongs
// to the user or to root (so that a file can be shared on purpose), and the
// chain only to an ordinary file that exists: a file is never created
// through a link (posix/link_rules.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "posix/fd.h"

namespace trv {

// What kept a record file from being used.
enum class RecordFault {
  Unusable,     // it cannot be opened, read or written
  NotAFile,     // it is a directory, a device or a pipe, or a link to one
  LinkRefused,  // a link on its way is not followed (posix/link_rules.h)
  InUse,        // another run holds its lock
};

struct RecordFileError : std::runtime_error {
  RecordFileError(std::string fileName, RecordFault why, const std::string& message)
      : std::runtime_error(message), file(std::move(fileName)), fault(why) {}
  std::string file;
  RecordFault fault;
};

enum class RecordAccess { Read, ReadWrite };
enum class RecordLock { Shared, Exclusive };

class RecordFile {
 public:
  // Throws RecordFileError when the file cannot be opened or is refused.
  RecordFile(std::string name, size_t recordLength, RecordAccess access = RecordAccess::ReadWrite);
  // The file of that name already open as fd (with any lock it holds).
  RecordFile(std::string name, size_t recordLength, UniqueFd fd);
  RecordFile(RecordFile&&) = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Takes an advisory lock (flock) on the file, shared or exclusive, waiting
  // up to patience for another holder to let go; false when it did not. On
  // a file system without locks there is none to take, and it is true.
  bool lock(RecordLock kind, std::chrono::milliseconds patience);
  // Gives up the descriptor, and with it any lock, without closing it.
  UniqueFd release() { return std::move(fd_); }

  // Records present in the file, a partial last record included.
  int64_t recordCount() const;
  bool exists(int64_t n) const { return n >= 1 && n <= recordCount(); }
  // Record n (1-based), padded with blanks where the file ends.
  std::string read(int64_t n) const;
  // Writes record n whole (cut or padded with blanks to the record length).
  void write(int64_t n, std::string_view data);

 private:
  std::string name_;
  size_t length_;
  UniqueFd fd_;
};

// Read record 1, let change() alter it, write it back whole.
template <typename Change>
void updateRecord(const std::string& name, size_t recordLength, Change change) {
  RecordFile file(name, recordLength);
  std::string record = file.read(1);
  change(record);
  file.write(1, record);
}

}  // namespace trv
