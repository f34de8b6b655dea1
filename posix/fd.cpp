// Descriptor ownership, whole reads and writes, locks, inherited
// descriptors.
#include "posix/fd.h"

#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

namespace trv {

// Closes descriptors once and hides interrupted or partial system calls behind loops. The read and
// write loops count the bytes done and add that count to an offset of 0 or more. reset drops the
// result of closing, so a caller that must know of a late write error calls close before the owner
// goes.
void UniqueFd::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

bool UniqueFd::close() {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  // Cleared even when closing failed, so the destructor cannot close a number that another open
  // may have received since.
  fd_ = -1;
  return result == 0;
}

bool writeAll(int fd, std::string_view bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const char* data = bytes.data() + done;
    const size_t left = bytes.size() - done;
    // With offset 100 and 30 of 50 bytes written, the next call sends 20 bytes at 130.
    const ssize_t n = offset >= 0 ? ::pwrite(fd, data, left, offset + static_cast<off_t>(done))
                                  : ::write(fd, data, left);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else {
      // A write of zero bytes sets no errno, so the caller is given a reason here.
      if (n == 0) errno = ENOSPC;
      return false;
    }
  }
  return true;
}

void cutBack(int fd, off_t length) {
  const int error = errno;
  [[maybe_unused]] const int cut = ::ftruncate(fd, length);
  errno = error;
}

ssize_t readAll(int fd, char* data, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = offset >= 0
                          ? ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done))
                          : ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool lockWithin(int fd, int operation, std::chrono::milliseconds patience) {
  constexpr auto kStep = std::chrono::milliseconds(10);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    // Checked after a try, so zero patience still makes one attempt.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kStep);
  }
}

std::optional<int> takeDescriptorVariable(const char* variable) {
  const char* value = std::getenv(variable);
  const std::string text = value != nullptr ? value : "";
  unsetenv(variable);
  // Nine digits reach at most 999999999, which fits a 32-bit int, so stoi cannot throw.
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(text);
}

}  // namespace trv
