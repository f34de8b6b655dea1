// Writing standard output, and a file through a temporary file and a rename
// (a device or a pipe as it is), found under the link rules, a bufferful at
// a time.
#include "cli/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "cli/cli_texts.h"
#include "cli/encoding.h"
#include "cli/errors.h"
#include "posix/fd.h"
#include "posix/link_rules.h"

namespace trv {

namespace {

namespace texts = cli_texts;

constexpr int kTemporaryNameAttempts = 100;

[[noreturn]] void cannotWrite(const std::string& what) {
  throw CommandFailure(what + texts::kCannotWrite + std::strerror(errno));
}

// The mode a file created by open(2) with 0666 gets.
mode_t createdFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The place of the file named, under the link rules: a link is followed
// only when it and every link after it belong to the user or to root, and
// only to an ordinary file that exists, so that nothing is written through
// a link that another user left or through one that leads nowhere.
LinkedPlace placeOf(const std::string& file) {
  LinkedPlace place = placeUnderLinkRules(file);
  if (place.refusal != LinkRefusal::None) {
    throw CommandFailure(named(texts::kFile, file) + ": " + linkRefusalText(place.refusal));
  }
  if (!place.directory) cannotWrite(named(texts::kFile, file));
  return place;
}

// A file beside the place, removed unless it has been renamed into it.
class TemporaryFile {
 public:
  explicit TemporaryFile(const LinkedPlace& place)
      : directory_(place.directory.get()), target_(place.name) {
    std::random_device random;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !fd_; ++attempt) {
      name_ = "." + target_ + "." + std::to_string(random() % 1000000000u);
      fd_.reset(::openat(directory_, name_.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!fd_ && errno != EEXIST) break;
    }
    if (!fd_) name_.clear();
  }
  ~TemporaryFile() {
    if (!name_.empty()) ::unlinkat(directory_, name_.c_str(), 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool created() const { return static_cast<bool>(fd_); }
  // Gives the file the group (where the user may set it) and the mode of
  // the file it replaces, or the mode of a new file when there is none, as
  // the shell's ">" keeps them.
  bool takeOver(const struct stat* replaced) {
    if (replaced == nullptr) return ::fchmod(fd_.get(), createdFileMode()) == 0;
    // A group the user may not give is left as it is.
    [[maybe_unused]] const int grouped =
        ::fchown(fd_.get(), static_cast<uid_t>(-1), replaced->st_gid);
    return ::fchmod(fd_.get(), replaced->st_mode & 0777) == 0;
  }
  int fd() const { return fd_.get(); }
  // Makes the bytes written durable and renames the file into place.
  bool commit() {
    if (::fsync(fd_.get()) != 0 || !fd_.close()) return false;
    if (::renameat(directory_, name_.c_str(), directory_, target_.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  int directory_;
  std::string target_;
  std::string name_;
  UniqueFd fd_;
};

// A device or a pipe (such as /dev/null) has no place to rename a file
// into: it is written as it is.
bool isStream(const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode); }

// The bytes to a descriptor; what cannot be written is told as the file's
// failure.
class FdSink : public ByteSink {
 public:
  FdSink(int fd, const std::string& what) : fd_(fd), what_(what) {}
  void write(std::string_view bytes) override {
    if (!writeAll(fd_, bytes)) cannotWrite(what_);
  }

 private:
  int fd_;
  const std::string& what_;
};

void produceInto(ByteSink& sink, const Producer& produce) {
  ByteWriter writer(sink);
  produce(writer);
  writer.flush();
}

}  // namespace

void checkDestination(const Output& output, bool outIsTerminal) {
  if (!output.print && output.file.empty() && outIsTerminal && isBinary(output.format)) {
    throw UsageError(named(texts::kFormatOption, formatName(output.format)) +
                     texts::kBinaryOnTerminal);
  }
}

void deliver(const Output& output, const Producer& produce, ByteSink& out) {
  if (output.file.empty()) {
    produceInto(out, produce);
    return;
  }
  const std::string what = named(texts::kFile, output.file);
  const LinkedPlace place = placeOf(output.file);
  struct stat existing {};
  const bool replaces = place.exists && ::fstatat(place.directory.get(), place.name.c_str(),
                                                  &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (replaces && isStream(existing)) {
    UniqueFd fd(
        ::openat(place.directory.get(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) cannotWrite(what);
    FdSink sink(fd.get(), what);
    produceInto(sink, produce);
    if (!fd.close()) cannotWrite(what);
    return;
  }
  // A file that is there but write-protected is kept, as the shell's ">"
  // keeps it, though a rename in its directory could replace it.
  if (replaces && ::faccessat(place.directory.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
    cannotWrite(what);
  }
  TemporaryFile file(place);
  if (!file.created() || !file.takeOver(replaces ? &existing : nullptr)) cannotWrite(what);
  FdSink sink(file.fd(), what);
  produceInto(sink, produce);
  if (!file.commit()) cannotWrite(what);
}

void StandardOutput::write(std::string_view bytes) {
  if (!writeAll(STDOUT_FILENO, bytes)) cannotWrite(texts::kStandardOutput);
}

void StandardError::write(std::string_view bytes) { (void)writeAll(STDERR_FILENO, bytes); }

}  // namespace trv
