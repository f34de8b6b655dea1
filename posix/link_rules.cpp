// The link rules as a walk of the path one name at a time: each name is
// opened with openat(O_PATH | O_NOFOLLOW) in the directory reached so far,
// a link among them is checked for its owner on its own descriptor and its
// text is walked in its place, so that the kernel resolves every step.
#include "posix/link_rules.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string_view>

#include "posix/link_texts.h"

namespace trv {

namespace {

// As the kernel counts them before it gives up with ELOOP.
constexpr int kMostLinks = 40;
// Another program that creates, removes or replaces the file at the same
// moment can send the walk round again, but not for ever.
constexpr int kMostAttempts = 10;

struct PathName {
  std::string text;
  // Taken from a link's text rather than from the path itself.
  bool fromLink = false;
};

// The names of path put in front of those still to walk, in their order.
void putInFront(std::deque<PathName>& names, std::string_view path, bool fromLink) {
  std::deque<PathName> front;
  size_t at = 0;
  while (at < path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    if (end > at) front.push_back({std::string(path.substr(at, end - at)), fromLink});
    at = end + 1;
  }
  names.insert(names.begin(), front.begin(), front.end());
}

UniqueFd directoryAt(const char* path) {
  return UniqueFd(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool trustedOwner(const struct stat& link) {
  return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// The text of the link open (O_PATH) as fd; false when it cannot be read.
bool readLinkText(int fd, std::string& text) {
  text.resize(256);
  for (;;) {
    const ssize_t n = ::readlinkat(fd, "", text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < text.size()) {
      text.resize(static_cast<size_t>(n));
      return true;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

const char* linkRefusalText(LinkRefusal refusal) {
  switch (refusal) {
    case LinkRefusal::OfAnotherUser:
      return link_texts::kOfAnotherUser;
    case LinkRefusal::ThroughLinkOfAnotherUser:
      return link_texts::kThroughLinkOfAnotherUser;
    case LinkRefusal::ToNothing:
      return link_texts::kToNothing;
    case LinkRefusal::ToNoOrdinaryFile:
      return link_texts::kToNoOrdinaryFile;
    case LinkRefusal::None:
      break;
  }
  return "";
}

LinkedPlace placeUnderLinkRules(const std::string& path) {
  LinkedPlace place;
  if (path.empty()) {
    errno = ENOENT;
    return place;
  }
  UniqueFd directory = directoryAt(path.front() == '/' ? "/" : ".");
  if (!directory) return place;
  std::deque<PathName> names;
  putInFront(names, path, false);
  if (names.empty()) names.push_back({".", false});
  int links = 0;
  // What the kernel finds at the end of the last link taken, following it
  // as it would: only to name the refusal of a link whose text names
  // nothing the walk can open (a pipe's or a socket's, under /proc).
  bool linkEndsAtNoFile = false;
  while (!names.empty()) {
    const PathName name = std::move(names.front());
    names.pop_front();
    const bool last = names.empty();
    UniqueFd step(::openat(directory.get(), name.text.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!step) {
      // A link's text that names nothing leads nowhere; a missing last
      // name of the path itself is a place for a new file.
      if (errno != ENOENT) return place;
      if (name.fromLink) {
        place.refusal = linkEndsAtNoFile ? LinkRefusal::ToNoOrdinaryFile : LinkRefusal::ToNothing;
      } else if (last) {
        place.directory = std::move(directory);
        place.name = name.text;
      }
      return place;
    }
    struct stat st {};
    if (::fstat(step.get(), &st) != 0) return place;
    if (S_ISLNK(st.st_mode)) {
      if (!trustedOwner(st)) {
        place.refusal = !name.fromLink && last ? LinkRefusal::OfAnotherUser
                                               : LinkRefusal::ThroughLinkOfAnotherUser;
        return place;
      }
      std::string text;
      if (++links > kMostLinks) {
        errno = ELOOP;
        return place;
      }
      if (!readLinkText(step.get(), text)) return place;
      struct stat end {};
      linkEndsAtNoFile = ::fstatat(directory.get(), name.text.c_str(), &end, 0) == 0 &&
                         !S_ISREG(end.st_mode) && !S_ISDIR(end.st_mode);
      if (!text.empty() && text.front() == '/') {
        directory = directoryAt("/");
        if (!directory) return place;
      }
      putInFront(names, text, true);
      if (text.find_first_not_of('/') == std::string::npos) names.push_front({".", true});
      continue;
    }
    if (last) {
      if (name.fromLink && !S_ISREG(st.st_mode)) {
        place.refusal = LinkRefusal::ToNoOrdinaryFile;
        return place;
      }
      place.directory = std::move(directory);
      place.name = name.text;
      place.exists = true;
      place.throughLink = name.fromLink;
      return place;
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return place;
    }
    directory = std::move(step);
  }
  return place;
}

GuardedOpen openUnderLinkRules(const std::string& path, int flags) {
  const bool create = (flags & O_CREAT) != 0;
  const int existing = (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW;
  GuardedOpen opened;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    const LinkedPlace place = placeUnderLinkRules(path);
    opened.refusal = place.refusal;
    if (!place.directory) return opened;
    const int directory = place.directory.get();
    const char* name = place.name.c_str();
    if (!place.exists) {
      if (!create) {
        errno = ENOENT;
        return opened;
      }
      // O_EXCL creates nothing through a link that appeared in between.
      opened.fd.reset(::openat(directory, name, existing | O_CREAT | O_EXCL, 0644));
      if (opened.fd || errno != EEXIST) return opened;
      continue;
    }
    opened.fd.reset(::openat(directory, name, existing));
    if (!opened.fd) {
      // Removed, or replaced by a link, since the walk: walked again.
      if (errno == ENOENT || errno == ELOOP) continue;
      return opened;
    }
    struct stat st {};
    if (!place.throughLink || (::fstat(opened.fd.get(), &st) == 0 && S_ISREG(st.st_mode))) {
      return opened;
    }
    opened.fd.reset();
  }
  errno = EAGAIN;
  return opened;
}

}  // namespace trv
