// posix/: the small POSIX layer under the record files and the terminal: an owner
// that closes a file descriptor once, whole reads and writes that go on
// after a signal interrupts them, a lock waited for a while, and the number
// of a descriptor that one program passes to the next in an environment
// variable.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace trv {

// Owns one open descriptor (or none, -1) and closes it when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor held and holds fd instead.
  void reset(int fd = -1);
  // Closes the descriptor now; false (errno says why) when the close
  // reports an error, such as a write that could not be completed.
  bool close();

 private:
  int fd_ = -1;
};

// Writes every byte at the descriptor's position, or at offset when it is 0
// or more. False (errno says why) when the file takes no more. A descriptor
// in non-blocking mode that is full is waited for.
bool writeAll(int fd, std::string_view bytes, off_t offset = -1);
// Cuts the file back to length, as after a write that failed part way past
// its old end. errno stays as the failed write left it; a cut that fails
// too leaves the file as it is, with nothing more to be done.
void cutBack(int fd, off_t length);
// Reads size bytes from the descriptor's position, or from offset when it
// is 0 or more; fewer only where the file ends. -1 (errno says why) on an
// error.
ssize_t readAll(int fd, char* data, size_t size, off_t offset = -1);

// Takes an advisory lock on the descriptor (flock, LOCK_SH or LOCK_EX),
// waiting up to patience for another holder to let go; false when it did
// not. On a file system without locks there is none to take, and it is
// true.
bool lockWithin(int fd, int operation, std::chrono::milliseconds patience);

// The descriptor number that the environment variable holds, for a
// descriptor inherited across exec; the variable is removed. Nothing when it
// is missing or holds anything but decimal digits (at most nine).
std::optional<int> takeDescriptorVariable(const char* variable);

}  // namespace trv
