// Where a command's bytes go as they are made: standard output, or a file
// that is written whole or not at all (streamed into a temporary file
// beside it, then renamed into its place, with the mode and group of the file it replaces). A
// symbolic link is followed under the link rules (posix/link_rules.h): only when it and every link
// after it belong to the user or to root, and only to an ordinary file that exists, which is then
// replaced beside it. A device or a pipe named as the file is written as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "formats/byte_output.h"

namespace trv {

// A binary format is refused on a terminal. Throws UsageError.
void checkDestination(const Output& output, bool outIsTerminal);

// Makes a command's bytes into the writer given.
using Producer = std::function<void(ByteWriter&)>;

// The bytes made to the output's file, or to out when it names none.
// Throws CommandFailure, and what the producer throws; a file that could
// not be written whole is left as it was.
void deliver(const Output& output, const Producer& produce, ByteSink& out);

// The process's standard output: bytes that cannot be written are told as
// standard output's failure (CommandFailure).
class StandardOutput : public ByteSink {
 public:
  void write(std::string_view bytes) override;
};

// The process's standard error: what cannot be written there is lost, as
// there is nowhere else to tell of it.
class StandardError : public ByteSink {
 public:
  void write(std::string_view bytes) override;
};

}  // namespace trv
