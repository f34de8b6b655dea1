// programs/: the entries of the three programs, above everything they
// dispatch to.
//
// trvl: the main program. Without arguments it is the interactive program;
// with them, the command line (cli/), which also says when they start the
// interactive program, or `trvl serve`, which goes on as the program
// trvlserve. `trvl --mono` shows the monochrome screens on any terminal, as
// NO_COLOR does; it is kept in NO_COLOR so that trvlmod2, trvlmod3 and trvl
// started again by them show the same. A run that saved printouts as PDF
// files lists them on standard error at its end.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/command_line.h"
#include "cli/output.h"
#include "main/trvl.h"
#include "posix/program_files.h"
#include "process/run_program.h"
#include "terminal/terminal_backend.h"

namespace {

// `trvl serve` replaces this process with trvlserve, found where the other
// programs are, with the same arguments: only the server's own program
// loads the server's libraries. Returns only when it could not be started.
int startServer(char** argv, trv::ByteSink& err) {
  namespace texts = trv::cli_texts;
  const std::string program = trv::findSystemFile(texts::kServerProgram, X_OK);
  if (!program.empty()) execv(program.c_str(), argv);
  err.write(std::string(texts::kMessageStart) + texts::kCannotStartServer + std::strerror(errno) +
            "\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const trv::LocalDateTime now = trv::localClock();
  trv::StandardOutput out;
  trv::StandardError err;
  trv::CommandLineContext context{
      out, err, ::isatty(STDOUT_FILENO) == 1, {now.month, now.day, now.year}};
  const trv::CommandLineResult line = trv::runCommandLine(arguments, context);
  if (line.serve) return startServer(argv, err);
  if (!line.interactive) return line.status;
  if (line.mono) setenv("NO_COLOR", "1", 1);
  return trv::runProgram(
      "trvl", [](trv::Console& console, trv::PrinterStream& printer, trv::ProgramSwitch& programs) {
        trv::TrvlState state{console, printer, programs};
        trv::runTrvl(state);
      });
}
