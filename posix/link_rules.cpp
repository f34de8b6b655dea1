// The link rules on open(2), O_NOFOLLOW and lstat(2).
#include "posix/link_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trv {

GuardedOpen openUnderLinkRules(const std::string& path, int flags) {
  const int create = flags & O_CREAT;
  const int existing = flags & ~(O_CREAT | O_EXCL);
  GuardedOpen opened;
  // Another program that creates, removes or replaces the file at the same
  // moment can send this round again, but not for ever.
  for (int attempt = 0; attempt < 10; ++attempt) {
    opened.fd.reset(::open(path.c_str(), existing | O_NOFOLLOW));
    if (opened.fd) return opened;
    if (errno == ENOENT) {
      if (!create) return opened;
      // O_EXCL creates nothing through a link that appeared in between.
      opened.fd.reset(::open(path.c_str(), existing | O_CREAT | O_EXCL, 0644));
      if (opened.fd || errno != EEXIST) return opened;
      continue;
    }
    if (errno != ELOOP) return opened;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return opened;
    if (!S_ISLNK(link.st_mode)) continue;
    if (link.st_uid != ::geteuid()) {
      opened.refusal = LinkRefusal::OfAnotherUser;
      return opened;
    }
    opened.fd.reset(::open(path.c_str(), existing));
    if (!opened.fd && errno == ENOENT) opened.refusal = LinkRefusal::ToNothing;
    return opened;
  }
  errno = EAGAIN;
  return opened;
}

}  // namespace trv
