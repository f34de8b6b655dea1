// Writing standard output, and a file through a temporary file and a rename
// (a device or a pipe as it is).
#include "cli/output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/cli_texts.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "posix/fd.h"

namespace trv {

namespace {

namespace texts = cli_texts;

[[noreturn]] void cannotWrite(const std::string& what) {
  throw CommandFailure(what + texts::kCannotWrite + std::strerror(errno));
}

// The mode a file created by open(2) with 0666 gets.
mode_t createdFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file is removed unless it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& beside) {
    const std::filesystem::path directory =
        beside.has_parent_path() ? beside.parent_path() : std::filesystem::path(".");
    name_ = (directory / ("." + beside.filename().string() + ".XXXXXX")).string();
    fd_.reset(::mkostemp(name_.data(), O_CLOEXEC));
    if (!fd_) name_.clear();
  }
  ~TemporaryFile() {
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool created() const { return static_cast<bool>(fd_); }
  // Writes the bytes, makes them durable and renames the file into place.
  bool commit(std::string_view bytes, const std::filesystem::path& target) {
    if (::fchmod(fd_.get(), createdFileMode()) != 0 || !writeAll(fd_.get(), bytes) ||
        ::fsync(fd_.get()) != 0 || !fd_.close()) {
      return false;
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  std::string name_;
  UniqueFd fd_;
};

// Where the file named is written: a symbolic link is followed to the file
// it names, one that does not exist yet included, so that the link stays a
// link. A circle of links is refused as open(2) refuses it.
std::filesystem::path placeOf(const std::string& file) {
  constexpr int kMostLinks = 40;
  std::filesystem::path place = file;
  std::error_code error;
  for (int links = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(place, error));
       ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(place, error);
    if (error || links == kMostLinks) {
      errno = error ? error.value() : ELOOP;
      cannotWrite(named(texts::kFile, file));
    }
    place = target.is_absolute() ? target : place.parent_path() / target;
  }
  return place;
}

// A file that is there but write-protected is kept, as the shell's ">"
// keeps it, though a rename in its directory could replace it.
void refuseProtected(const std::string& file, const std::filesystem::path& place) {
  if (::faccessat(AT_FDCWD, place.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0) {
    cannotWrite(named(texts::kFile, file));
  }
}

// A device or a pipe (such as /dev/null) has no place to rename a file
// into: it is written as it is.
bool isStream(const std::filesystem::path& place) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(place, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

bool writeStream(const std::filesystem::path& place, std::string_view bytes) {
  UniqueFd fd(::open(place.c_str(), O_WRONLY | O_CLOEXEC));
  return fd && writeAll(fd.get(), bytes) && fd.close();
}

}  // namespace

void checkDestination(const Output& output, bool outIsTerminal) {
  if (output.file.empty() && outIsTerminal && isBinary(output.format)) {
    throw UsageError(named(texts::kFormatOption, formatName(output.format)) +
                     texts::kBinaryOnTerminal);
  }
}

void deliver(const Output& output, std::string_view bytes, std::ostream& out) {
  if (output.file.empty()) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) cannotWrite(texts::kStandardOutput);
    return;
  }
  const std::filesystem::path place = placeOf(output.file);
  if (isStream(place)) {
    if (!writeStream(place, bytes)) cannotWrite(named(texts::kFile, output.file));
    return;
  }
  refuseProtected(output.file, place);
  TemporaryFile file(place);
  if (!file.created() || !file.commit(bytes, place)) {
    cannotWrite(named(texts::kFile, output.file));
  }
}

}  // namespace trv
