// Receiving a session's printouts.
#include "serve/printouts.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "posix/fd.h"

namespace trv::serve {

namespace {

// A PDF larger than this is not kept for the tab.
constexpr off_t kLargestPrintout = 64 * 1024 * 1024;

}  // namespace

// The title ends up between quotes in a Content-Disposition header, so quotes, slashes and control
// bytes must not survive. It works byte by byte: a two-byte UTF-8 letter becomes "__".
std::string Printout::fileName() const {
  std::string name;
  for (char c : title) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == ' ' || c == '-' || c == '_' || c == '.';
    name += plain ? c : '_';
  }
  return (name.empty() ? "TRIVELO" : name) + ".pdf";
}

std::optional<Printout> receivePrintout(int socket) {
  char title[512];
  // Room for one descriptor, aligned as the cmsghdr macros need it.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  iovec data{title, sizeof title};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t n = recvmsg(socket, &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
  // A wake-up without a message is not the end: the empty printout lets the caller wait again,
  // while nullopt makes it close the socket.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return Printout{};
  if (n <= 0) return std::nullopt;
  Printout printout;
  printout.title.assign(title, static_cast<size_t>(n));
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
    // Owns the descriptor from here on, so the continue below closes it too.
    const UniqueFd file(fd);
    struct stat info {};
    // The size becomes the buffer's length, so it must come from a regular file and lie within 1
    // byte and 64 MiB.
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > kLargestPrintout) {
      continue;
    }
    printout.pdf.resize(static_cast<size_t>(info.st_size));
    const ssize_t got = readAll(file.get(), printout.pdf.data(), printout.pdf.size(), 0);
    // A failed read leaves an empty PDF, which the caller passes over.
    printout.pdf.resize(got < 0 ? 0 : static_cast<size_t>(got));
  }
  return printout;
}

}  // namespace trv::serve
