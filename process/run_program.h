// process/: the programs of the system as processes: the hand-off from one
// to the next (handoff.h), starting another program in place of the running
// one (program_start.h), the printouts a run saved (printouts.h), and
// runProgram (this file).
//
// runProgram: a program of the system on the terminal with the console, the
// system printer and the program switch it works with, and the steps every
// program takes around them, so that none of the three can forget one.
#pragma once

#include <functional>

#include "pc/console.h"
#include "pc/printer.h"
#include "pc/program_switch.h"

namespace trv {

using Program = std::function<void(Console&, PrinterStream&, ProgramSwitch&)>;

// Runs program on the terminal (runOnTerminal) with a console that has taken
// over what the program before it left (the hand-off) and knows its display
// adapter, the system printer (openSystemPrinter), and the program switch
// that starts the next program. The run ends by listing the printouts it
// saved as PDF files on standard error. Returns the exit status.
int runProgram(const char* programName, const Program& program);

}  // namespace trv
