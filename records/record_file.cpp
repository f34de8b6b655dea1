// Record files on POSIX file descriptors.
#include "records/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "posix/fd.h"

namespace trv {

namespace {
[[noreturn]] void fail(const std::string& name, const char* what) {
  throw RecordFileError(name + ": " + what + ": " + std::strerror(errno));
}
}  // namespace

RecordFile::RecordFile(std::string name, size_t recordLength)
    : name_(std::move(name)), length_(recordLength) {
  fd_.reset(::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!fd_) fail(name_, "cannot open");
}

int RecordFile::recordCount() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) fail(name_, "cannot read");
  const auto size = static_cast<size_t>(st.st_size);
  return static_cast<int>((size + length_ - 1) / length_);
}

std::string RecordFile::read(int n) const {
  std::string record(length_, ' ');
  if (n < 1) return record;
  const off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(length_);
  if (readAll(fd_.get(), record.data(), length_, offset) < 0) fail(name_, "cannot read");
  return record;
}

void RecordFile::write(int n, std::string_view data) {
  if (n < 1) return;
  const int count = recordCount();
  // A partial last record is completed with blanks before anything follows it.
  std::string bytes;
  off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(length_);
  if (n > count) {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) fail(name_, "cannot read");
    offset = st.st_size;
    bytes.assign(static_cast<size_t>(n - 1) * length_ - static_cast<size_t>(st.st_size), ' ');
  }
  std::string record(data.substr(0, length_));
  record.resize(length_, ' ');
  bytes += record;
  if (!writeAll(fd_.get(), bytes, offset)) fail(name_, "cannot write");
}

}  // namespace trv
