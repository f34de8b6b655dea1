// runProgram: the start-up and finish the three programs share.
#include "process/run_program.h"

#include <cstdio>
#include <optional>

#include "print/print_side.h"
#include "process/handoff.h"
#include "process/printouts.h"
#include "process/program_start.h"
#include "terminal/terminal.h"

namespace trv {

// Takes the hand-off first, because runOnTerminal is given the terminal state the previous program
// left. The callback then builds the console, printer and program switch, restoring the console
// before it detects the adapter, and runs the program with them. The printouts are listed once
// runOnTerminal has returned.
int runProgram(const char* programName, const Program& program) {
  const std::optional<HandOff> inherited = takeInheritedHandOff();
  std::optional<TerminalState> terminalLeft;
  if (inherited) terminalLeft = inherited->terminal;
  RunPrintouts printouts;
  const int status = runOnTerminal(programName, terminalLeft, [&](TerminalBackend& terminal) {
    Console console(terminal, terminal);
    if (inherited) console.restore(inherited->console());
    console.detectAdapter();
    const auto device = openSystemPrinter(printouts);
    PrinterStream printer(*device);
    ProgramStarter programs(terminal, *device);
    program(console, printer, programs);
  });
  listPrintouts(stderr);
  return status;
}

}  // namespace trv
