// runProgram: a program of the system on the terminal with the console and
// the system printer it works with, and the steps every program takes
// around them, so that none of the three can forget one.
#pragma once

#include <functional>

#include "pc/console.h"
#include "pc/printer.h"

namespace trv {

// Runs program on the terminal (runOnTerminal) with a console and the system
// printer (openSystemPrinter). The printer's pending output is flushed
// before the program hands the screen to another one, and the run ends by
// listing the printouts it saved as PDF files on standard error. Returns
// the exit status.
int runProgram(const char* programName,
               const std::function<void(Console&, PrinterStream&)>& program);

}  // namespace trv
