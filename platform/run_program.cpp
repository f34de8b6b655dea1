// runProgram: the start-up and finish the three programs share.
#include "platform/run_program.h"

#include <cstdio>

#include "platform/print_side.h"
#include "platform/printouts.h"
#include "platform/terminal.h"

namespace trv {

// Sets up console and printer inside the terminal session, runs the program with them, and lists
// the printouts once runOnTerminal has returned.
int runProgram(const char* programName,
               const std::function<void(Console&, PrinterStream&)>& program) {
  const int status = runOnTerminal(programName, [&program](Backend& backend) {
    Console console(backend);
    const auto device = openSystemPrinter();
    // A successful start replaces this process without running destructors, so the device is
    // flushed here; a print module not yet loaded stays unloaded.
    console.beforeProgramStart([&device] { device->flush(); });
    PrinterStream printer(*device);
    program(console, printer);
  });
  listPrintouts(stderr);
  return status;
}

}  // namespace trv
