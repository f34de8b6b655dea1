// A regular file read whole with plain reads: the print module reads its
// few files so, rather than with the C++ library's streams, which would
// bring that library's streams and locales into the module, and half its
// size with them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

#include "posix/fd.h"

namespace trv {

// The bytes of the file, at most the first most of them; nothing when it
// is not a regular file or cannot be read.
inline std::optional<std::string> readWholeFile(const std::string& path, size_t most) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes(std::min(static_cast<size_t>(info.st_size), most), '\0');
  const ssize_t got = readAll(fd.get(), bytes.data(), bytes.size());
  if (got < 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(got));
  return bytes;
}

}  // namespace trv
