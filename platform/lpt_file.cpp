// LPT1.PRN as the printer.
#include "platform/lpt_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trv {

// Appends print jobs to one file, opened at the first write and held open until the job ends, is
// abandoned or fails; a later write opens it again.
LptFileDevice::~LptFileDevice() { close(); }

void LptFileDevice::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LptFileDevice::write(std::string_view bytes) {
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw PrinterFailure(path_ + ": " + std::strerror(errno));
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes; done marks where the next one resumes.
    const ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // The reason is built before close(), which may change errno.
      const std::string reason = path_ + ": " + std::strerror(errno);
      close();
      throw PrinterFailure(reason);
    }
    done += static_cast<size_t>(w);
  }
}

}  // namespace trv
