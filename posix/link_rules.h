// Opening a file of the current directory under the rules for a symbolic
// link in its place: no file is ever created through a link, and a link is
// followed only when it belongs to the user, as the kernel's
// protected-symlinks rule does in shared directories. So a file can be
// linked on purpose, to share it between directories, while a link that
// another user left, or one that leads nowhere, is not used.
#pragma once

#include <string>

#include "posix/fd.h"

namespace trv {

// Why a symbolic link in a file's place was not followed.
enum class LinkRefusal { None, OfAnotherUser, ToNothing };

struct GuardedOpen {
  UniqueFd fd;
  // Set when there is no descriptor because of the link rules; otherwise a
  // missing descriptor means errno says why.
  LinkRefusal refusal = LinkRefusal::None;
};

// Opens path with the open(2) flags under the link rules. With O_CREAT a
// missing file is created (mode 0644, less the umask), never through a link;
// without it a missing file gives no descriptor and errno ENOENT.
GuardedOpen openUnderLinkRules(const std::string& path, int flags);

}  // namespace trv
