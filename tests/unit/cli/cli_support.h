// The command line run in the test's own process, in the current directory,
// on a given today, with what it writes caught; and the directory's files.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/calendar.h"
#include "tests/unit/test_support.h"

namespace trv::test {

struct CommandRun {
  int status = -1;
  bool interactive = false;
  std::string out;
  std::string err;
};

// The headless console's today.
inline constexpr Date kToday = {6, 9, 1995};

inline CommandRun runTrvl(const std::vector<std::string>& arguments, bool outIsTerminal = false,
                          const Date& today = kToday) {
  StringSink out;
  StringSink err;
  CommandLineContext context{out, err, outIsTerminal, today};
  const CommandLineResult result = runCommandLine(arguments, context);
  return {result.status, result.interactive, out.take(), err.take()};
}

// Every file of the current directory with its bytes; a directory is
// marked as one.
inline std::map<std::string, std::string> directoryFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? readFile(entry.path()) : "(not a file)";
  }
  return files;
}

}  // namespace trv::test
