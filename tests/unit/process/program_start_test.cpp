// Starting another program from a program on the terminal: a start that
// fails says why and leaves nothing behind, and what the printer held back
// was written out for the next program before the start was tried.
#include "process/program_start.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/charset.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo.h"

namespace trv {
namespace {

int openDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count;
}

struct FlushCounter : PrinterDevice {
  void write(std::string_view) override {}
  void flush() override { ++flushes; }
  int flushes = 0;
};

TEST(ProgramStarter, AFailedStartSaysWhyAndLeavesNothingBehind) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    TerminalBackend terminal(
        slave, makeProfile(readTerminfo("xterm-256color", -1), charsetNamed("UTF-8"), {}),
        std::nullopt);
    terminal.start();
    FlushCounter printer;
    ProgramStarter programs(terminal, printer);
    const int before = openDescriptors();
    int attempts = 0;
    for (const char* name : {"no-such-program", "", "../trvl", "sub/trvl"}) {
      const std::string reason = programs.startProgram(name, ConsoleState{});
      EXPECT_NE(reason.find("cannot start"), std::string::npos) << name;
      EXPECT_EQ(std::getenv(kHandOffVariable), nullptr);
      EXPECT_EQ(openDescriptors(), before);
      EXPECT_EQ(printer.flushes, ++attempts) << "the spool written out first";
    }
    terminal.finish(false);
  }
  close(master);
  close(slave);
}

}  // namespace
}  // namespace trv
