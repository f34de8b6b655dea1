// Telling trvl serve's session of a run's printouts.
#include "print/session_printouts.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace trv {

// Decides whether this run has a session to tell, and passes finished printouts to it. The
// variable is only a claim, so the descriptor's kind, domain, type and peer are checked in turn,
// and the first mismatch gives no session. A printout then travels as one message, the title as
// its data and the file's descriptor attached.
std::optional<int> sessionPrintouts() {
  const char* value = std::getenv(kPrintoutsVariable);
  // Four digits at most keep fd within 9999, so the sum below cannot overflow.
  if (value == nullptr || *value == '\0' || std::strlen(value) > 4) return std::nullopt;
  int fd = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    fd = fd * 10 + (*c - '0');
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return std::nullopt;
  int domain = 0;
  int type = 0;
  socklen_t size = sizeof domain;
  if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_UNIX) {
    return std::nullopt;
  }
  size = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_SEQPACKET) {
    return std::nullopt;
  }
  ucred peer{};
  size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid() ||
      (peer.pid != getppid() && peer.pid != getpid())) {
    return std::nullopt;
  }
  return fd;
}

int newPrintoutFile() { return memfd_create("trvl-printout", MFD_CLOEXEC); }

void sendPrintout(int socket, std::string_view title, int file) {
  {
    // An empty message would look like end of file to the receiver, so an empty title goes as one
    // space.
    iovec data{const_cast<char*>(title.empty() ? " " : title.data()),
               title.empty() ? 1 : title.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &file, sizeof file);
    (void)sendmsg(socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  // The receiver gets a descriptor of its own, so this one is closed whether or not the message
  // went.
  close(file);
}

}  // namespace trv
