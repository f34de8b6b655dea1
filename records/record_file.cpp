// Record files on POSIX file descriptors, opened under the link rules
// (posix/link_rules.h).
#include "records/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "posix/fd.h"
#include "posix/link_rules.h"
#include "records/record_texts.h"

namespace trv {

namespace {

namespace texts = record_texts;

[[noreturn]] void fail(const std::string& name, const char* what,
                       RecordFault fault = RecordFault::Unusable) {
  throw RecordFileError(name, fault, name + ": " + what + ": " + std::strerror(errno));
}

[[noreturn]] void refuse(const std::string& name, RecordFault fault, const char* why) {
  throw RecordFileError(name, fault, name + ": " + why);
}

// The file of that name, opened under the link rules; a missing one is
// created. O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it
// changes nothing for the regular files that are accepted.
UniqueFd openRecordFile(const std::string& name, RecordAccess access) {
  const int flags =
      (access == RecordAccess::Read ? O_RDONLY : O_RDWR) | O_CREAT | O_CLOEXEC | O_NONBLOCK;
  GuardedOpen opened = openUnderLinkRules(name, flags);
  if (opened.refusal == LinkRefusal::ToNoOrdinaryFile) {
    refuse(name, RecordFault::NotAFile, linkRefusalText(opened.refusal));
  }
  if (opened.refusal != LinkRefusal::None) {
    refuse(name, RecordFault::LinkRefused, linkRefusalText(opened.refusal));
  }
  // A directory cannot be opened for writing.
  if (!opened.fd && errno == EISDIR) refuse(name, RecordFault::NotAFile, texts::kNotAFile);
  // A circle of links.
  if (!opened.fd && errno == ELOOP) fail(name, texts::kCannotOpen, RecordFault::LinkRefused);
  if (!opened.fd) fail(name, texts::kCannotOpen);
  return std::move(opened.fd);
}

}  // namespace

RecordFile::RecordFile(std::string name, size_t recordLength, RecordAccess access)
    : name_(std::move(name)), length_(recordLength), fd_(openRecordFile(name_, access)) {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) fail(name_, texts::kCannotOpen);
  if (!S_ISREG(st.st_mode)) refuse(name_, RecordFault::NotAFile, texts::kNotAFile);
}

RecordFile::RecordFile(std::string name, size_t recordLength, UniqueFd fd)
    : name_(std::move(name)), length_(recordLength), fd_(std::move(fd)) {}

bool RecordFile::lock(RecordLock kind, std::chrono::milliseconds patience) {
  constexpr auto kStep = std::chrono::milliseconds(10);
  const int operation = (kind == RecordLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd_.get(), operation) == 0) return true;
    if (errno == EINTR) continue;
    // A file system without locks has no holder to wait for.
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kStep);
  }
}

int64_t RecordFile::recordCount() const {
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) fail(name_, texts::kCannotRead);
  const auto length = static_cast<int64_t>(length_);
  return (static_cast<int64_t>(st.st_size) + length - 1) / length;
}

std::string RecordFile::read(int64_t n) const {
  std::string record(length_, ' ');
  if (n < 1) return record;
  const off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(length_);
  if (readAll(fd_.get(), record.data(), length_, offset) < 0) fail(name_, texts::kCannotRead);
  return record;
}

void RecordFile::write(int64_t n, std::string_view data) {
  if (n < 1) return;
  // Blanks from the end of the file up to the record: a partial last record
  // is completed before anything follows it.
  std::string bytes;
  off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(length_);
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) fail(name_, texts::kCannotRead);
  if (offset > st.st_size) {
    bytes.assign(static_cast<size_t>(offset - st.st_size), ' ');
    offset = st.st_size;
  }
  std::string record(data.substr(0, length_));
  record.resize(length_, ' ');
  bytes += record;
  if (!writeAll(fd_.get(), bytes, offset)) {
    // A full disk can take part of what went beyond the end; the file is
    // cut back to its old length, so a failed write leaves it as it was.
    if (offset + static_cast<off_t>(bytes.size()) > st.st_size) cutBack(fd_.get(), st.st_size);
    fail(name_, texts::kCannotWrite);
  }
}

}  // namespace trv
