// Opening a file under the rules for symbolic links on its way: no file is
// ever created through a link, and a chain of links is followed only when
// every link in it belongs to the user (or to root) and it ends at a file
// that exists and is an ordinary file. So a file can be linked on purpose,
// to share it between directories, while a link that another user left (at
// any step of the chain), one that leads nowhere or one that leads to a
// device, a pipe or a directory is not used. The path is resolved by the
// kernel one name at a time (openat with O_NOFOLLOW), so what is checked is
// what is opened.
#pragma once

#include <string>

#include "posix/fd.h"

namespace trv {

// Why a path was not followed to a file.
enum class LinkRefusal {
  None,
  // The path itself is a link of another user.
  OfAnotherUser,
  // A link further on its way belongs to another user.
  ThroughLinkOfAnotherUser,
  ToNothing,
  ToNoOrdinaryFile,
};

// After "<file>: " in a message: why the link was not followed.
const char* linkRefusalText(LinkRefusal refusal);

struct GuardedOpen {
  UniqueFd fd;
  // Set when there is no descriptor because of the link rules; otherwise a
  // missing descriptor means errno says why (ELOOP for a circle of links).
  LinkRefusal refusal = LinkRefusal::None;
};

// Opens path with the open(2) flags under the link rules. With O_CREAT a
// missing file is created (mode 0644, less the umask), never through a link;
// without it a missing file gives no descriptor and errno ENOENT. A path
// that names a device or a pipe without a link on its way is opened as it
// is.
GuardedOpen openUnderLinkRules(const std::string& path, int flags);

// Where the file a path names stands, found under the link rules: the
// directory it is in and its own name there, which is no link.
struct LinkedPlace {
  // O_PATH descriptor of the directory; none when the path was refused or
  // could not be followed (errno says why).
  UniqueFd directory;
  std::string name;
  // Something stands at the place (false: a file may be made there).
  bool exists = false;
  // The name came from a link's text: the place is a link's end.
  bool throughLink = false;
  LinkRefusal refusal = LinkRefusal::None;
};
LinkedPlace placeUnderLinkRules(const std::string& path);

}  // namespace trv
